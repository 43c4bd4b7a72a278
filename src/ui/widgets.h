#pragma once
// The shared widgets every screen draws with. They take their colours from a
// theme (`theme` is an index into kThemePalettes) and draw every text exactly
// as given: a text is never read as a format string and never cut at "##".
// Widgets whose identity would come from their text hash the whole text; draw
// several with the same text inside ImGui::PushID scopes.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/theme.h"

namespace pomi {

// ---- finding widgets (tests) ----

// While set, every labelled widget reports its label and rectangle as it is
// laid out, so tests can find and click it. Unset in the program.
using WidgetProbe = std::function<void(std::string_view label, const ImRect& rect)>;
void set_widget_probe(WidgetProbe probe);
bool widget_probe_set();
// Reports a widget to the probe, if one is set.
void report_widget(std::string_view label, const ImRect& rect);

// ---- text ----

// The font of `size` points for the scope; `bold` is the family "b".
class FontScope {
public:
    FontScope(float size, bool bold);
    ~FontScope();
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;
};

// One text item in the bold family at `size`, in `color` (default: the
// theme's text colour). Wraps only where the caller pushed a wrap position.
void bold_text(std::string_view text, float size, std::optional<ImU32> color = std::nullopt);
// The same in the regular family.
void regular_text(std::string_view text, float size, std::optional<ImU32> color = std::nullopt);
// Size of a text in one line.
ImVec2 text_size(std::string_view text, float size, bool bold);

// One text item `height` points high (at least the text's height) with the
// text centred vertically in it, so it lines up with fields and buttons.
void centred_text_box(std::string_view text, float size, bool bold, std::optional<ImU32> color,
                      float height);

// The text when it fits `max_width` points in one line at `size`; otherwise as
// many of its first characters as fit followed by "…" (only "…" when none do).
std::string ellipsized(std::string_view text, float size, bool bold, float max_width);

// One text item that takes at most `max_width` points; a longer text is cut
// short with an ellipsis (`ellipsized`).
void clipped_text(std::string_view text, float size, bool bold, std::optional<ImU32> color,
                  float max_width);

// Extra vertical space of `height` points before the next item (besides the
// usual item spacing).
void add_space(float height);

// The height of a scrolling table with a header row and `count` rows of one
// height, cut to the whole rows that fit `max_height` (never fewer than
// `least_rows`, nor more than `count`), so that no row shows cut by its edge.
float whole_rows_height(float header, float row, std::size_t count, float max_height, int least_rows);

// Makes the current group (or line) at least `width` points wide from `left`
// (a screen x), without adding an item.
void reserve_width(float left, float width);

// ---- buttons and chips ----

// A button: primary = accent fill and border with on_accent text, else
// control fill, border stroke and text colour; corner radius 10. The label is
// bold 19 when `height` is at least 50, else bold 16. A width above 0 gives
// exactly width x height; otherwise the label's width with `height` as minimum
// height. True when clicked.
bool themed_button(int theme, std::string_view label, bool primary, float width, float height);

// How a painted button looks; every colour is the caller's.
struct ButtonLook {
    std::optional<ImU32> fill;  // none: no fill
    ImU32 text = 0;
    std::optional<ImU32> border;  // none: no border
    float rounding = 0.0f;
    float text_size = 16.0f;
    bool bold = true;
    ImVec2 padding{14.0f, 8.0f};
    ImVec2 min_size{0.0f, 0.0f};  // the label's size plus padding, at least this
    ImVec2 exact_size{0.0f, 0.0f};  // when above 0, the size (per axis)
    std::optional<ImU32> hover_fill;  // none: the fill stays while hovered
};
// A button drawn with `look`, its label centred. True when clicked.
bool painted_button(std::string_view label, const ButtonLook& look);
// The size a painted button takes.
ImVec2 painted_button_size(std::string_view label, const ButtonLook& look);

// The label size a themed button uses for a height.
float themed_button_text_size(float height);

// A selectable chip: accent fill and border with on_accent label when
// selected, else control fill and border stroke with text colour; corner
// radius 9, at least 40 high, label bold 16. With a dot colour, a filled
// circle of radius 6 sits 18 right of the chip's left edge (outlined in
// on_accent when selected, else in surface) and the label starts
// kChipDotRoom further right, clear of a ring of kChipDotRingRadius round the
// dot. A chip is at least `min_width` wide, its label centred in what is
// left. True when clicked; the caller decides what a click does.
bool themed_toggle(int theme, std::string_view label, bool selected,
                   std::optional<ImU32> dot = std::nullopt, float min_width = 0.0f);

inline constexpr float kChipDotRingRadius = 9.0f;
inline constexpr float kChipDotRoom = 22.0f;
// Where a chip's label starts from its left edge, and the width a chip of this label takes.
float toggle_label_offset(bool has_dot);
float toggle_width(std::string_view text, bool has_dot);

// The toolkit's own clickable widgets, taking a click only once settled
// (ui/settled_controls.h) like every control of the program.
bool plain_button(const char* label);
bool check_box(const char* label, bool* value);
bool selectable_item(const char* label, bool selected, ImGuiSelectableFlags flags = 0, ImVec2 size = ImVec2(0, 0));
bool invisible_button(const char* id, ImVec2 size);

// ---- frames and cards ----

struct FrameStyle {
    ImU32 fill = 0;
    ImU32 border = 0;
    float border_width = 1.0f;
    float rounding = 0.0f;
    ImVec4 margin{0, 0, 0, 0};  // inner margin: left, top, right, bottom
    bool fill_width = false;    // stretch to the available width
};

// The card of the screens and administration pages: surface fill, 1 point
// border, corner radius 12, inner margin 14.
FrameStyle card_style(const ThemePalette& palette);

// A frame drawn behind content laid out between construction and end():
//   { Frame frame(card_style(p)); ...content...; }
// Frames nest. The frame counts as one item for the surrounding layout.
// Inside it, the available width and height stop at the inner margins.
class Frame {
public:
    explicit Frame(const FrameStyle& style);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // Width inside the margins when the frame stretches, else the available width.
    float inner_width() const { return inner_width_; }
    // Closes the frame (once) and returns its outer rectangle.
    ImRect end();

private:
    FrameStyle style_;
    ImVec2 start_;
    float saved_content_max_x_ = 0.0f;
    float saved_content_max_y_ = 0.0f;
    float saved_work_max_x_ = 0.0f;
    float inner_width_ = 0.0f;
    ImDrawListSplitter splitter_;
    bool ended_ = false;
    ImRect rect_;
};

// Senses a click on the rectangle of the item just laid out (a frame's
// rectangle), under the identity `id`. True when clicked.
bool clickable_rect(const ImRect& rect, ImGuiID id);

// The room a summary card keeps left and right of its body, and above and below it.
inline constexpr float kSummaryCardMarginX = 16.0f;
inline constexpr float kSummaryCardMarginY = 10.0f;

// Draws the inside of a summary card; given the card's name, figure text,
// colour and the palette.
using SummaryCardBody = void (*)(std::string_view name, std::string_view figure, ImU32 color,
                                 const ThemePalette& palette);

// One summary card of the home screen: control fill and a 2 point border in
// the card colour when selected, else surface fill and a 1 point border;
// corner radius 12, the margins above; the whole card
// senses clicks. The inside is drawn by `body`. True when clicked.
bool summary_card(int theme, std::string_view name, std::string_view figure, ImU32 color,
                  bool selected, SummaryCardBody body);

// The per-store grid of the closing screen: `cells` fills a striped 10-column
// table with 24 points between columns and 8 between rows; it is called with
// the theme's weak_text and accent colours. A fixed identity keeps its column
// widths.
using ReportCells = std::function<void(ImU32 weak_text, ImU32 accent)>;
void report_grid(const ThemePalette& palette, const ReportCells& cells);

// ---- fields ----

// A one-line text field editing `value`; `id` names it (it is not shown).
// `width` above 0 fixes the width. True when the text changed in this frame.
bool text_field(std::string_view id, std::string& value, float width,
                ImGuiInputTextFlags flags = 0, const char* hint = nullptr);

// In one line: the label at 16 in a box at least `label_width` wide (so the
// fields of a column line up), a 110 x 34 field showing `value` at 19, the
// unit at 15. An edit is read at once as a trimmed signed decimal number;
// anything else, and a negative number, gives 0.
void number_field(std::string_view label, std::int64_t& value, std::string_view unit, float label_width = 0.0f);

// What a number field stores for the text typed into it.
std::int64_t number_field_value(std::string_view typed);

}  // namespace pomi
