/*
 * Draws the search screen's two filter rows with Dear ImGui, placing each control by hand through
 * FilterRow so that lines wrap on narrow windows and each item is centred in its line. The
 * controls write straight into the SearchForm every frame, and nothing is checked here. The
 * buttons and Enter only push actions for the handlers to carry out later. When the widget probe
 * is set, fields, check boxes, combos and combo entries report their rectangles under names built
 * from their ids.
 */
#include "records/search_filters.h"

#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "app/app.h"
#include "core/src/calendar.h"
#include "records/records_state.h"
#include "ui/fonts.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

// Line heights of the two rows; kFieldRowHeight also sets the vertical padding of the text fields.
constexpr float kFieldRowHeight = 34.0f;
constexpr float kChoiceRowHeight = 40.0f;
constexpr float kQuickButtonHeight = 34.0f;
constexpr float kComboWidth = 150.0f;
constexpr float kLabelSize = 15.0f;

// Items laid out left to right in lines `line_height` high, each centred
// vertically in its line; an item that would cross the right edge of the
// available area starts a new line.
class FilterRow {
public:
    // The left edge and the available width are taken at construction, so a row must be created
    // where its first item should go.
    explicit FilterRow(float line_height)
        : left_(ImGui::GetCursorScreenPos().x),
          right_(left_ + ImGui::GetContentRegionAvail().x),
          x_(left_),
          top_(ImGui::GetCursorScreenPos().y),
          line_height_(line_height) {}
    // Moves the cursor under the last line and submits an empty item, so ImGui counts the rows'
    // height in the window and the next widget starts below them.
    ~FilterRow() {
        ImGui::SetCursorScreenPos(ImVec2(left_, top_ + line_height_));
        ImGui::Dummy(ImVec2(0.0f, 0.0f));
    }
    FilterRow(const FilterRow&) = delete;
    FilterRow& operator=(const FilterRow&) = delete;

    // Puts the cursor where the next item, `size` large, goes.
    void place(ImVec2 size) {
        const float spacing = ImGui::GetStyle().ItemSpacing.x;
        // An item at the start of a line never wraps, so one wider than the whole row stays there
        // and overhangs. For example, with left 0, right 300 and x 250, a 100-wide item moves to a
        // new line at x 0.
        if (x_ > left_ && x_ + size.x > right_) {
            x_ = left_;
            top_ += line_height_ + ImGui::GetStyle().ItemSpacing.y;
        }
        // An item taller than the line gets no negative offset and sits at the line's top.
        ImGui::SetCursorScreenPos(ImVec2(x_, top_ + std::max(0.0f, (line_height_ - size.y) * 0.5f)));
        x_ += size.x + spacing;
    }
    void gap(float width) { x_ += width; }

private:
    float left_;
    float right_;
    float x_;
    float top_;
    float line_height_;
};

void row_label(FilterRow& row, std::string_view text, float size, bool bold, std::optional<ImU32> color) {
    row.place(text_size(text, size, bold));
    if (bold) bold_text(text, size, color);
    else regular_text(text, size, color);
}

// A one-line field `width` wide and as high as the row's controls; true on Enter.
bool row_field(FilterRow& row, std::string_view id, std::string& value, float width, float font_size,
               const char* hint, ImGuiInputTextFlags flags = 0) {
    // FontScope sets the font before measuring, so GetFontSize is the field's own size. pad_y
    // centres the text in a 34-pixel frame: 18-pixel text gets 8 pixels above and below.
    FontScope font(font_size, false);
    const float pad_y = std::max(0.0f, (kFieldRowHeight - ImGui::GetFontSize()) * 0.5f);
    row.place(ImVec2(width, ImGui::GetFontSize() + pad_y * 2.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, pad_y));
    const bool entered = text_field(id, value, width, flags, hint);
    ImGui::PopStyleVar();
    if (widget_probe_set())
        report_widget(std::string("field:") + std::string(id),
                      ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    return entered;
}

bool row_button(FilterRow& row, int theme, std::string_view label, bool primary, float width, float height) {
    // With width 0 the button takes its natural width, the bold label plus frame padding on both
    // sides, so quick-range buttons fit their labels.
    const float natural =
        text_size(label, themed_button_text_size(height), true).x + ImGui::GetStyle().FramePadding.x * 2.0f;
    row.place(ImVec2(width > 0.0f ? width : natural, height));
    return themed_button(theme, label, primary, width, height);
}

void row_checkbox(FilterRow& row, const char* label, bool& value) {
    FontScope font(kLabelSize, false);
    // The 5-pixel vertical padding sets the box's frame height. The placed width counts the box,
    // ImGui's inner spacing and the label.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 5.0f));
    const float box = ImGui::GetFrameHeight();
    row.place(ImVec2(box + ImGui::GetStyle().ItemInnerSpacing.x + text_size(label, kLabelSize, false).x, box));
    check_box(label, &value);
    ImGui::PopStyleVar();
    if (widget_probe_set()) report_widget(label, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
}

// A combo of `entries` (0..count) with the face at `chosen`; `choose` gets a
// position picked in its popup.
template <class Entry, class Choose>
void row_combo(FilterRow& row, const char* id, const std::string& face, std::size_t count, Entry entry,
               std::size_t chosen, Choose choose) {
    FontScope font(kLabelSize, false);
    row.place(ImVec2(kComboWidth, ImGui::GetFrameHeight()));
    ImGui::SetNextItemWidth(kComboWidth);
    // The closed combo is reported from the cursor and the fixed width before BeginCombo draws it.
    if (widget_probe_set()) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        report_widget(id, ImRect(at, at + ImVec2(kComboWidth, ImGui::GetFrameHeight())));
    }
    // EndCombo is called only when BeginCombo opened the popup, as ImGui requires.
    if (!ImGui::BeginCombo(id, face.c_str())) return;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string text = entry(i);
        // The position as ID keeps each "##entry" selectable distinct. Its label is empty, so the
        // entry's text is drawn after it on the same line.
        ImGui::PushID(static_cast<int>(i));
        if (selectable_item("##entry", i == chosen)) choose(i);
        if (widget_probe_set())
            report_widget(std::string(id) + ":" + text, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

}  // namespace

void search_number_period_filters(ImU32 weak_text, const App& app, SearchForm& form, ActionSink& actions) {
    FilterRow row(kFieldRowHeight);
    row_label(row, "번호", kLabelSize, true, weak_text);
    if (row_field(row, "number", form.text, 220.0f, 18.0f, "끝 4자리 또는 전체 번호 일부",
                  ImGuiInputTextFlags_EnterReturnsTrue))
        actions.push(Action::Search{});
    row.gap(10.0f);
    row_label(row, "기간", kLabelSize, true, weak_text);
    // The period fields use the current font size and no Enter flag, so Enter there does not
    // search.
    row_field(row, "from", form.typed_from, 110.0f, ImGui::GetFontSize(), "1122");
    row_label(row, "~", ImGui::GetFontSize(), false, std::nullopt);
    row_field(row, "to", form.typed_to, 110.0f, ImGui::GetFontSize(), "1122");
    for (const QuickRange& range : quick_ranges(local_today())) {
        if (row_button(row, app.ui.theme, range.label, false, 0.0f, kQuickButtonHeight))
            actions.push(Action::Search{range.from, range.to});
    }
}

void search_choice_filters(const App& app, SearchForm& form, ActionSink& actions) {
    const SearchState& search = records_state(app).search;
    const std::vector<StoreRow>& stores = app.lists.all_stores;
    FilterRow row(kChoiceRowHeight);
    row_checkbox(row, "출차한 날 기준", form.by_out);
    row_combo(
        row, "##store", store_choice_face(form.store_index, stores), stores.size() + 1,
        [&](std::size_t i) { return store_choice_face(i, stores); }, form.store_index,
        [&](std::size_t i) { form.store_index = i; });
    row_combo(
        row, "##status", kStatusChoices[std::min(form.status_index, kStatusChoices.size() - 1)],
        kStatusChoices.size(), [](std::size_t i) { return std::string(kStatusChoices[i]); }, form.status_index,
        [&](std::size_t i) { form.status_index = i; });
    // The enum's numeric value serves as the combo position; a pick is mapped back through
    // discount_choice.
    const auto discount = static_cast<std::size_t>(form.discount);
    row_combo(
        row, "##discount", kDiscountChoices[std::min(discount, kDiscountChoices.size() - 1)],
        kDiscountChoices.size(), [](std::size_t i) { return std::string(kDiscountChoices[i]); }, discount,
        [&](std::size_t i) { form.discount = discount_choice(i); });
    row_checkbox(row, "고친 적 있는 것만", form.edited_only);
    if (row_button(row, app.ui.theme, "찾기", true, 120.0f, 40.0f)) actions.push(Action::Search{});
    // CSV 저장 is offered only once a search has run.
    if (search.searched && row_button(row, app.ui.theme, "CSV 저장", false, 110.0f, 40.0f))
        actions.push(Action::ExportCsv{"search"});
}

// Each row's destructor leaves the cursor under it, so the choice row starts below the number and
// period row.
void search_filter_area(ImU32 weak_text, const App& app, SearchForm& form, ActionSink& actions) {
    search_number_period_filters(weak_text, app, form, actions);
    search_choice_filters(app, form, actions);
}

}  // namespace pomi
