/*
 * Draws the program's shared ImGui widgets: text items, painted buttons and chips, framed cards, a
 * report table, and text and number fields, mostly through ImGui's internal item calls rather than
 * its label-parsing helpers. Labelled widgets take their identity from a hash of the whole label
 * (id_of). They reserve layout with ItemSize, register with ItemAdd, sense clicks inside a
 * SettledControl scope, and report their rectangle to the optional test probe. Text is first held
 * to a bound by the bounded_text helpers, then drawn inside a FontScope. Frame draws its
 * background on a lower draw-list channel once its content has been laid out, and narrows the
 * window's content area between construction and end().
 */
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "ui/bounded_text.h"
#include "ui/dialog_texts.h"
#include "ui/fonts.h"
#include "ui/settled_controls.h"
#include "core/src/text.h"
#include "core/src/typed_limits.h"

namespace pomi {
namespace {

// ImGui takes texts as begin and end pointers, so a string_view is drawn without needing a
// terminating null.
const char* end_of(std::string_view text) { return text.data() + text.size(); }

// The identity of a widget named by its text: the bytes of the whole text
// hashed as they are ("##" and "###" inside mean nothing here).
ImGuiID id_of(std::string_view text) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Seeded with the top of the window's ID stack, so the same text inside different PushID
    // scopes gives different identities.
    const ImGuiID id = ImHashData(text.data(), text.size(), window->IDStack.back());
    // Marks the identity as used this frame, so ImGui keeps its hovered or active state.
    ImGui::KeepAliveID(id);
    return id;
}

void draw_border(ImDrawList* dl, const ImRect& rect, ImU32 color, float rounding, float width) {
    if (width <= 0.0f) return;
    // Pulls a stroke wider than 1 inward by half its extra width, so it spreads less outside rect;
    // width 2 gives an inset of 0.5, width 1 none.
    const float inset = std::max(0.0f, (width - 1.0f) * 0.5f);
    dl->AddRect(rect.Min + ImVec2(inset, inset), rect.Max - ImVec2(inset, inset), color, rounding, 0,
                width);
}

WidgetProbe& probe() {
    // One probe for the whole program, made on first use and shared by set_widget_probe,
    // widget_probe_set and report_widget.
    static WidgetProbe current;
    return current;
}

}  // namespace

// Assigning an empty function unsets the probe.
void set_widget_probe(WidgetProbe next) { probe() = std::move(next); }

// Lets callers skip building a probe label when nothing listens, as number_field does.
bool widget_probe_set() { return static_cast<bool>(probe()); }

void report_widget(std::string_view label, const ImRect& rect) {
    if (probe()) probe()(label, rect);
}

// ---- text ----

FontScope::FontScope(float size, bool bold) { ImGui::PushFont(font(size, bold)); }
// Pops the font the constructor pushed; scopes must end in reverse order of creation, which
// automatic storage gives.
FontScope::~FontScope() { ImGui::PopFont(); }

namespace {

// A text too long to draw is cut first (ui/bounded_text.h); a text that wraps may be longer.
void text_item(std::string_view text, float size, bool bold, std::optional<ImU32> color) {
    // ImGui's wrap position is negative unless the caller pushed one, so only wrapping text gets
    // the longer paragraph bound.
    const std::size_t bound =
        ImGui::GetCurrentWindow()->DC.TextWrapPos >= 0.0f ? kBoundedParagraphChars : kBoundedTextChars;
    if (exceeds_bound(text, bound)) {
        // The cut text goes through this same function, so it is drawn with the same font and
        // colour.
        text_item(bounded_text(text, bound), size, bold, color);
        return;
    }
    FontScope scope(size, bold);
    // The colour is pushed only when given and popped under the same test, keeping the style stack
    // balanced.
    if (color) ImGui::PushStyleColor(ImGuiCol_Text, *color);
    ImGui::TextUnformatted(text.data(), end_of(text));
    // Passes the rectangle of the text item just laid out.
    note_dialog_text(ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    if (color) ImGui::PopStyleColor();
}

}  // namespace

void bold_text(std::string_view text, float size, std::optional<ImU32> color) {
    text_item(text, size, true, color);
}

void regular_text(std::string_view text, float size, std::optional<ImU32> color) {
    text_item(text, size, false, color);
}

ImVec2 text_size(std::string_view text, float size, bool bold) {
    ImFont* face = pomi::font(size, bold);
    // Measured with the face's own size and no wrap width, so no font needs to be pushed and the
    // result is one line.
    return face->CalcTextSizeA(face->FontSize, FLT_MAX, 0.0f, text.data(), end_of(text));
}

std::string ellipsized(std::string_view text, float size, bool bold, float max_width) {
    // An over-long text is cut to the default bound first; fit_with_ellipsis then measures
    // candidate prefixes with text_size.
    if (exceeds_bound(text)) return ellipsized(bounded_text(text), size, bold, max_width);
    return fit_with_ellipsis(text, max_width,
                             [size, bold](std::string_view shown) { return text_size(shown, size, bold).x; });
}

void clipped_text(std::string_view text, float size, bool bold, std::optional<ImU32> color,
                  float max_width) {
    // The shortened text still passes through text_item's bound check.
    text_item(ellipsized(text, size, bold, max_width), size, bold, color);
}

void reserve_width(float left, float width) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Only grows the recorded extent, which sets the group's or window's content width; left 100,
    // width 50 and a current maximum of 120 give 150.
    window->DC.CursorMaxPos.x = std::max(window->DC.CursorMaxPos.x, left + width);
}

void add_space(float height) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Moves the cursor down; the maximum is raised too, so the space counts in the content height
    // even if no item follows.
    window->DC.CursorPos.y += height;
    window->DC.CursorMaxPos.y = std::max(window->DC.CursorMaxPos.y, window->DC.CursorPos.y);
}

// ---- buttons and chips ----

float themed_button_text_size(float height) { return height >= 50.0f ? 19.0f : 16.0f; }

ImVec2 painted_button_size(std::string_view label, const ButtonLook& look) {
    const ImVec2 text = text_size(label, look.text_size, look.bold);
    // Label plus padding on each side, at least min_size: a 60x19 label with padding 14x8 and
    // minimum height 40 gives 88x40.
    ImVec2 size(std::max(look.min_size.x, text.x + look.padding.x * 2.0f),
                std::max(look.min_size.y, text.y + look.padding.y * 2.0f));
    // A positive exact size overrides its axis alone.
    if (look.exact_size.x > 0.0f) size.x = look.exact_size.x;
    if (look.exact_size.y > 0.0f) size.y = look.exact_size.y;
    return size;
}

bool painted_button(std::string_view label, const ButtonLook& look) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // A skipped window takes no identity, layout or drawing.
    if (window->SkipItems) return false;
    const ImVec2 size = painted_button_size(label, look);
    const ImGuiID id = id_of(label);
    const ImRect bb(window->DC.CursorPos, window->DC.CursorPos + size);
    // Layout is reserved before ItemAdd, so a clipped button still takes its room and the items
    // after it do not move.
    ImGui::ItemSize(size);
    // Reported before ItemAdd, so the probe sees a button even when it is clipped.
    report_widget(label, bb);
    bool hovered = false;
    bool held = false;
    bool pressed = false;
    {
        SettledControl settled(id, bb);
        // A clipped button is neither drawn nor clicked; the SettledControl still ends with this
        // scope.
        if (!ImGui::ItemAdd(bb, id)) return false;
        pressed = ImGui::ButtonBehavior(bb, id, &hovered, &held);
    }

    std::optional<ImU32> fill = look.fill;
    // Being held keeps the hover fill while the button is pressed, but only when a hover fill is
    // given.
    if ((hovered || held) && look.hover_fill) fill = look.hover_fill;
    if (fill) window->DrawList->AddRectFilled(bb.Min, bb.Max, *fill, look.rounding);
    if (look.border) draw_border(window->DrawList, bb, *look.border, look.rounding, 1.0f);

    const ImVec2 label_size = text_size(label, look.text_size, look.bold);
    FontScope scope(look.text_size, look.bold);
    ImGui::PushStyleColor(ImGuiCol_Text, look.text);
    // Centred in bb and clipped to it using the measured label size.
    ImGui::RenderTextClipped(bb.Min, bb.Max, label.data(), end_of(label), &label_size,
                             ImVec2(0.5f, 0.5f), &bb);
    ImGui::PopStyleColor();
    return pressed;
}

bool themed_button(int theme, std::string_view label, bool primary, float width, float height) {
    const ThemePalette& p = theme_palette(theme);
    const ImGuiStyle& style = ImGui::GetStyle();
    ButtonLook look;
    look.fill = primary ? p[Slot::accent] : p[Slot::control];
    // A primary button's hover fill equals its fill, so hovering shows no change.
    look.hover_fill = primary ? p[Slot::accent] : hover_fill(p);
    look.border = primary ? p[Slot::accent] : p[Slot::border];
    look.text = primary ? p[Slot::on_accent] : p[Slot::text];
    look.rounding = 10.0f;
    look.text_size = themed_button_text_size(height);
    look.padding = style.FramePadding;
    look.min_size = ImVec2(0.0f, height);
    // Without a width, the label decides the width and the height is only a minimum.
    if (width > 0.0f) look.exact_size = ImVec2(width, height);
    return painted_button(label, look);
}

float toggle_label_offset(bool has_dot) {
    // With a dot, the label starts at least 6 clear of the ring round the dot (18 in, 2 thick).
    const float padding = ImGui::GetStyle().FramePadding.x;
    // With the dot, the larger of padding plus kChipDotRoom and the ring's clearance wins; at
    // padding 8 that is max(30, 34) = 34.
    return has_dot ? std::max(padding + kChipDotRoom, 18.0f + kChipDotRingRadius + 1.0f + 6.0f) : padding;
}

float toggle_width(std::string_view text, bool has_dot) {
    // The label offset, the bold 16 label width, and right padding equal to the frame padding.
    return toggle_label_offset(has_dot) + text_size(text, 16.0f, true).x + ImGui::GetStyle().FramePadding.x;
}

bool themed_toggle(int theme, std::string_view text, bool selected, std::optional<ImU32> dot, float min_width) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return false;
    const ThemePalette& p = theme_palette(theme);
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 label_size = text_size(text, 16.0f, true);
    const float offset = toggle_label_offset(dot.has_value());
    // At least 40 high, and never narrower than its own label needs.
    const ImVec2 size(std::max(min_width, toggle_width(text, dot.has_value())),
                      std::max(40.0f, label_size.y + style.FramePadding.y * 2.0f));

    const ImGuiID id = id_of(text);
    const ImRect bb(window->DC.CursorPos, window->DC.CursorPos + size);
    ImGui::ItemSize(size);
    report_widget(text, bb);
    bool hovered = false;
    bool held = false;
    bool pressed = false;
    {
        SettledControl settled(id, bb);
        if (!ImGui::ItemAdd(bb, id)) return false;
        pressed = ImGui::ButtonBehavior(bb, id, &hovered, &held);
    }

    // Being selected wins over hovering: a selected chip keeps the accent fill.
    const ImU32 fill = selected ? p[Slot::accent]
                                : (hovered || held ? hover_fill(p) : p[Slot::control]);
    const ImU32 border = selected ? p[Slot::accent] : p[Slot::border];
    window->DrawList->AddRectFilled(bb.Min, bb.Max, fill, 9.0f);
    draw_border(window->DrawList, bb, border, 9.0f, 1.0f);

    {
        FontScope scope(16.0f, true);
        ImGui::PushStyleColor(ImGuiCol_Text, selected ? p[Slot::on_accent] : p[Slot::text]);
        // The label is centred between the offset and the right padding, and clipped to the chip.
        ImGui::RenderTextClipped(bb.Min + ImVec2(offset, 0), bb.Max - ImVec2(style.FramePadding.x, 0), text.data(),
                                 text.data() + text.size(), &label_size, ImVec2(0.5f, 0.5f), &bb);
        ImGui::PopStyleColor();
    }
    if (dot) {
        // The dot sits 18 in from the left edge, halfway down; its ring is drawn in a colour that
        // contrasts with the chip's fill.
        const ImVec2 centre(bb.Min.x + 18.0f, (bb.Min.y + bb.Max.y) * 0.5f);
        window->DrawList->AddCircleFilled(centre, 6.0f, *dot, 20);
        window->DrawList->AddCircle(centre, 6.0f,
                                    selected ? p[Slot::on_accent] : p[Slot::surface], 20,
                                    1.5f);
    }
    return pressed;
}

bool plain_button(const char* label) {
    // The SettledControl, keyed by the same label, lives across the whole toolkit call.
    SettledControl settled(label);
    return ImGui::Button(label);
}

bool check_box(const char* label, bool* value) {
    SettledControl settled(label);
    return ImGui::Checkbox(label, value);
}

bool selectable_item(const char* label, bool selected, ImGuiSelectableFlags flags, ImVec2 size) {
    SettledControl settled(label);
    return ImGui::Selectable(label, selected, flags, size);
}

bool invisible_button(const char* id, ImVec2 size) {
    SettledControl settled(id);
    return ImGui::InvisibleButton(id, size);
}

// ---- frames and cards ----

float whole_rows_height(float header, float row, std::size_t count, float max_height, int least_rows) {
    // The count of whole rows below the header; a non-positive row height fits none.
    const float fit = row > 0.0f ? std::floor((max_height - header) / row) : 0.0f;
    // Clamped between least_rows and count: header 30, row 24 and max 200 fit 7, so 10 rows show 7
    // (198 high) and 2 rows show 2 (78 high).
    const float shown = std::min(static_cast<float>(count), std::max(fit, static_cast<float>(least_rows)));
    // A negative least_rows cannot make the height smaller than the header.
    return header + row * std::max(0.0f, shown);
}

FrameStyle card_style(const ThemePalette& palette) {
    return FrameStyle{.fill = palette[Slot::surface],
                      .border = palette[Slot::border],
                      .border_width = 1.0f,
                      .rounding = 12.0f,
                      .margin = ImVec4(14, 14, 14, 14),
                      .fill_width = false};
}

// Outer group, then content on draw channel 1, so the background drawn later on channel 0 lies
// beneath it.
Frame::Frame(const FrameStyle& style) : style_(style) {
    ImGui::BeginGroup();
    start_ = ImGui::GetCursorScreenPos();
    const float avail = ImGui::GetContentRegionAvail().x;
    inner_width_ = std::max(0.0f, avail - style_.margin.x - style_.margin.z);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    splitter_.Split(dl, 2);
    splitter_.SetCurrentChannel(dl, 1);
    ImGui::SetCursorScreenPos(start_ + ImVec2(style_.margin.x, style_.margin.y));
    ImGui::BeginGroup();

    ImGuiWindow* window = ImGui::GetCurrentWindow();
    saved_content_max_x_ = window->ContentRegionRect.Max.x;
    saved_content_max_y_ = window->ContentRegionRect.Max.y;
    saved_work_max_x_ = window->WorkRect.Max.x;
    // Right and bottom margins narrow what the content may use; end() restores the saved values.
    window->ContentRegionRect.Max.x -= style_.margin.z;
    window->ContentRegionRect.Max.y -= style_.margin.w;
    window->WorkRect.Max.x -= style_.margin.z;
}

// Closes a frame not ended explicitly; end() does its work only once.
Frame::~Frame() { end(); }

ImRect Frame::end() {
    if (ended_) return rect_;
    ended_ = true;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Restored before the inner group closes, so later items use the window's full area again.
    window->ContentRegionRect.Max.x = saved_content_max_x_;
    window->ContentRegionRect.Max.y = saved_content_max_y_;
    window->WorkRect.Max.x = saved_work_max_x_;
    ImGui::EndGroup();
    const ImVec2 inner_min = start_ + ImVec2(style_.margin.x, style_.margin.y);
    // The inner group's extent, at least the margin corner: an empty frame with margins 14 comes
    // out 28x28.
    const ImVec2 inner_max = ImMax(ImGui::GetItemRectMax(), inner_min);
    float width = inner_max.x - start_.x + style_.margin.z;
    if (style_.fill_width)
        width = std::max(width, inner_width_ + style_.margin.x + style_.margin.z);
    const float height = inner_max.y - start_.y + style_.margin.w;
    rect_ = ImRect(start_, start_ + ImVec2(width, height));

    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The background goes on the lower channel, then Merge joins both channels in order.
    splitter_.SetCurrentChannel(dl, 0);
    // A frame scrolled out of view costs no shapes (rounded corners are dear).
    if (ImGui::IsRectVisible(rect_.Min, rect_.Max)) {
        dl->AddRectFilled(rect_.Min, rect_.Max, style_.fill, style_.rounding);
        draw_border(dl, rect_, style_.border, style_.rounding, style_.border_width);
    }
    splitter_.Merge(dl);

    // A dummy of the whole size inside the outer group makes the frame count as one item for the
    // surrounding layout.
    ImGui::SetCursorScreenPos(start_);
    ImGui::Dummy(rect_.GetSize());
    ImGui::EndGroup();
    return rect_;
}

bool clickable_rect(const ImRect& rect, ImGuiID id) {
    SettledControl settled(id, rect);
    // No ItemSize here: the rectangle was already laid out by the frame.
    if (!ImGui::ItemAdd(rect, id)) return false;
    bool hovered = false;
    bool held = false;
    return ImGui::ButtonBehavior(rect, id, &hovered, &held);
}

bool summary_card(int theme, std::string_view name, std::string_view figure, ImU32 color,
                  bool selected, SummaryCardBody body) {
    if (ImGui::GetCurrentWindow()->SkipItems) return false;
    const ThemePalette& p = theme_palette(theme);
    // Identity taken before the frame opens, from the whole name.
    const ImGuiID id = id_of(name);
    Frame frame(FrameStyle{.fill = selected ? p[Slot::control] : p[Slot::surface],
                           .border = selected ? color : p[Slot::border],
                           .border_width = selected ? 2.0f : 1.0f,
                           .rounding = 12.0f,
                           .margin = ImVec4(kSummaryCardMarginX, kSummaryCardMarginY, kSummaryCardMarginX, kSummaryCardMarginY),
                           .fill_width = false});
    // Without a body, the card is only its margins.
    if (body != nullptr) body(name, figure, color, p);
    const ImRect rect = frame.end();
    // Reported and made clickable after end(), since the rectangle exists only then.
    report_widget(name, rect);
    return clickable_rect(rect, id);
}

void report_grid(const ThemePalette& palette, const ReportCells& cells) {
    // Pushed around the whole table and popped even when BeginTable fails; EndTable is called only
    // when it succeeds.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(12.0f, 4.0f));
    if (ImGui::BeginTable("##report_grid", 10,
                          ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        if (cells) cells(palette[Slot::weak_text], palette[Slot::accent]);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

// ---- fields ----

namespace {

int resize_string(ImGuiInputTextCallbackData* data) {
    // A character the field cannot hold (arriving as U+FFFD) or cannot draw is
    // dropped, typed or pasted, never kept in its place (the shell says which
    // character it was).
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) return is_unkept_code_point(data->EventChar) ? 1 : 0;
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        // ImGui asks for a resize when the text outgrows the buffer; the string grows and its
        // buffer is handed back.
        text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}

}  // namespace

bool text_field(std::string_view id, std::string& value, float width, ImGuiInputTextFlags flags,
                const char* hint) {
    // Scopes the fixed "##text" label under the caller's id, so several fields can coexist.
    ImGui::PushID(id.data(), end_of(id));
    if (width > 0.0f) ImGui::SetNextItemWidth(width);
    // The resize and filter callbacks are always added to the caller's flags.
    flags |= ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_CallbackCharFilter;
    SettledControl settled("##text");
    const bool changed =
        hint != nullptr
            ? ImGui::InputTextWithHint("##text", hint, value.data(), value.capacity() + 1, flags,
                                       resize_string, &value)
            : ImGui::InputText("##text", value.data(), value.capacity() + 1, flags, resize_string,
                               &value);
    ImGui::PopID();
    return changed;
}

std::int64_t number_field_value(std::string_view typed) {
    // Trimmed before a strict parse; a failed parse or a negative number stores 0, so "-3" gives
    // 0.
    const std::optional<std::int64_t> number = parse_int64_strict(trim(typed));
    if (!number || *number < 0) return 0;
    return *number;
}

namespace {

// Every edit is read at once, and the field's text is put back to the stored
// value's own text, so the field always shows what is stored.
int number_callback(ImGuiInputTextCallbackData* data) {
    // Only the resize and edit events are asked for, so no character filter runs here.
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) return resize_string(data);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit) {
        const std::string shown = std::to_string(
            number_field_value(std::string_view(data->Buf, static_cast<std::size_t>(data->BufTextLen))));
        // Rewritten only when it differs, so an edit that is already canonical leaves the cursor
        // alone; "-3" becomes "0".
        if (std::string_view(data->Buf, static_cast<std::size_t>(data->BufTextLen)) != shown) {
            data->DeleteChars(0, data->BufTextLen);
            data->InsertChars(0, shown.data(), shown.data() + shown.size());
        }
    }
    return 0;
}

}  // namespace

void centred_text_box(std::string_view text, float size, bool bold, std::optional<ImU32> color,
                      float height) {
    if (exceeds_bound(text)) {
        centred_text_box(bounded_text(text), size, bold, color, height);
        return;
    }
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Checked after the bound step, so only the cut text reaches layout.
    if (window->SkipItems) return;
    const ImVec2 measured = text_size(text, size, bold);
    const ImVec2 box(measured.x, std::max(height, measured.y));
    const ImRect bb(window->DC.CursorPos, window->DC.CursorPos + box);
    ImGui::ItemSize(box);
    // Identity 0 makes the box non-interactive; a clipped box draws nothing.
    if (!ImGui::ItemAdd(bb, 0)) return;
    note_dialog_text(bb);
    FontScope scope(size, bold);
    const ImU32 col = color ? *color : ImGui::GetColorU32(ImGuiCol_Text);
    window->DrawList->AddText(ImGui::GetFont(), ImGui::GetFontSize(),
                              ImVec2(bb.Min.x, bb.Min.y + (box.y - measured.y) * 0.5f), col,
                              text.data(), end_of(text));
}

void number_field(std::string_view label, std::int64_t& value, std::string_view unit, float label_width) {
    // Shared by the label, field and unit boxes so the three line up.
    constexpr float kFieldHeight = 34.0f;
    // Scopes "##value" under the label, keeping each number field distinct.
    ImGui::PushID(label.data(), end_of(label));
    ImGui::BeginGroup();
    const float left = ImGui::GetCursorPosX();
    centred_text_box(label, 16.0f, false, std::nullopt, kFieldHeight);
    ImGui::SameLine();
    // The field starts past label_width plus item spacing, or right after a wider label.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), left + label_width + ImGui::GetStyle().ItemSpacing.x));

    // Rebuilt from the stored value each frame, so outside changes to value show at once.
    std::string text = std::to_string(value);
    {
        FontScope scope(19.0f, false);
        const float font_size = ImGui::GetFontSize();
        // Vertical padding makes the field about 34 high at the current font size.
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                            ImVec2(ImGui::GetStyle().FramePadding.x,
                                   std::max(0.0f, (kFieldHeight - font_size) * 0.5f)));
        ImGui::SetNextItemWidth(110.0f);
        SettledControl settled("##value");
        // The value is written back only when ImGui reports a change.
        if (ImGui::InputText("##value", text.data(), text.capacity() + 1,
                             ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_CallbackEdit,
                             number_callback, &text))
            value = number_field_value(text);
        // The probe label is built only while a probe listens.
        if (widget_probe_set())
            report_widget("number:" + std::string(label), ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
        ImGui::PopStyleVar();
    }
    ImGui::SameLine();
    centred_text_box(unit, 15.0f, false, std::nullopt, kFieldHeight);
    ImGui::EndGroup();
    ImGui::PopID();
}

}  // namespace pomi
