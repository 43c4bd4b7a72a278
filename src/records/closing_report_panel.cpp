#include "records/closing_report_panel.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "app/app.h"
#include "records/closing_day_sections.h"
#include "records/closing_texts.h"
#include "ui/theme.h"

namespace pomi {
namespace {

constexpr float kHourBarWidth = 220.0f;
constexpr float kHourBarHeight = 16.0f;

// A grid of `columns` with the given gaps between columns and rows; `rows` fills it.
template <class Rows>
void report_table(const char* id, int columns, ImVec2 gap, Rows&& rows) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(gap.x * 0.5f, gap.y * 0.5f));
    if (ImGui::BeginTable(id, columns, ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoClip)) {
        rows();
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void cell(const MeasuredText& text, std::optional<ImU32> color = std::nullopt) {
    ImGui::TableNextColumn();
    measured_text_item(text, color);
}

// A table whose first row holds the titles (a month's days, the weekdays).
// Of the rows between the first and the last (the days' total, in its own
// weight) only those in view are laid out: a month has up to 31 days, most of
// them scrolled away. Every column is as wide as its widest cell, in view or
// not, so nothing moves as the screen scrolls.
template <class Rows>
void titled_table(const char* id, ImVec2 gap, const Rows& rows, ImU32 weak) {
    constexpr int kColumns = static_cast<int>(std::tuple_size_v<std::decay_t<decltype(rows[0])>>);
    report_table(id, kColumns, gap, [&] {
        for (int c = 0; c < kColumns; ++c) {
            float widest = 0.0f;
            // As the toolkit's own text item, rounded up to whole points.
            for (const auto& row : rows) widest = std::max(widest, IM_FLOOR(row[c].extent.x + 0.99999f));
            ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, widest);
        }
        const auto row_at = [&](std::size_t r) {
            ImGui::TableNextRow();
            for (const MeasuredText& text : rows[r]) cell(text, r == 0 ? std::optional<ImU32>(weak) : std::nullopt);
        };
        if (rows.empty()) return;
        row_at(0);
        if (rows.size() < 3) {
            if (rows.size() == 2) row_at(1);
            return;
        }
        ImGuiListClipper between;
        between.Begin(static_cast<int>(rows.size()) - 2);
        while (between.Step())
            for (int r = between.DisplayStart; r < between.DisplayEnd; ++r) row_at(static_cast<std::size_t>(r) + 1);
        row_at(rows.size() - 1);
    });
}

// A store's colour from the cached list of every store, hidden ones too.
ImU32 store_colour(const App& app, std::int64_t id, const ThemePalette& p) {
    for (const StoreRow& row : app.lists.all_stores)
        if (row.id == id) return store_color_in_theme(row.color, p.dark);
    return p[Slot::weak_text];
}

constexpr float kStoreGap = 24.0f;       // between columns, when the card is wide enough
constexpr float kStoreLeastGap = 10.0f;  // the least it shrinks to before durations break

std::optional<ImU32> cell_colour(const App& app, const StoreTableRow& row, StoreCellColour colour,
                                 const ThemePalette& p) {
    switch (colour) {
        case StoreCellColour::Weak: return p[Slot::weak_text];
        case StoreCellColour::Accent: return p[Slot::accent];
        case StoreCellColour::Store: return store_colour(app, row.store_id, p);
        case StoreCellColour::Text: break;
    }
    return std::nullopt;
}

void store_report_table(const App& app, const StoreTableView& table, const ThemePalette& p) {
    Frame frame(closing_card_style(p));
    // The gap narrows to keep every figure whole in a narrow card; below the
    // least gap the durations take two lines.
    const float room = ImGui::GetContentRegionAvail().x;
    constexpr float gaps = kStoreTableColumns - 1;
    const bool two_lines = table.one_line_width + gaps * kStoreLeastGap > room;
    const float needed = two_lines ? table.two_lines_width : table.one_line_width;
    const float gap = std::clamp((room - needed) / gaps, kStoreLeastGap, kStoreGap);
    report_table("##stores", kStoreTableColumns, ImVec2(gap, 8.0f), [&] {
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const StoreTableRow& row = table.rows[r];
            ImGui::TableNextRow();
            for (std::size_t c = 0; c < kStoreTableColumns; ++c) {
                const StoreTableCell& it = row.cells[c];
                cell(two_lines ? it.two_lines : it.one_line, cell_colour(app, row, it.colour, p));
                if (widget_probe_set())
                    report_widget("store:" + std::to_string(r) + ":" + std::to_string(c),
                                  ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
            }
        }
    });
    if (widget_probe_set()) report_widget("card:stores", frame.end());
}

// "날짜별" with the period's print and CSV buttons at the right edge.
void daily_heading(const App& app, ActionSink& actions) {
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    centred_text_box("날짜별", 17.0f, true, std::nullopt, 40.0f);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    ImGui::SameLine();
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - 110.0f - spacing - 120.0f));
    if (themed_button(app.ui.theme, "요약 인쇄", false, 120.0f, 40.0f))
        actions.push(Action::PrintPeriodSummary{});
    ImGui::SameLine();
    if (themed_button(app.ui.theme, "CSV 저장", false, 110.0f, 40.0f))
        actions.push(Action::ExportCsv{"period"});
}

void daily_report(const App& app, ActionSink& actions, const ClosingView& view, ClosingPeriod period,
                  const ThemePalette& p) {
    Frame frame(closing_card_style(p));
    daily_heading(app, actions);
    titled_table("##days", ImVec2(26.0f, 6.0f), view.days, p[Slot::weak_text]);
    if (period != ClosingPeriod::Month) return;
    add_space(8.0f);
    bold_text("요일별", 17.0f);
    titled_table("##weekdays", ImVec2(26.0f, 6.0f), view.weekdays, p[Slot::weak_text]);
}

// A line of a card that wraps at the card's edge.
void wrapped_line(const WrappedText& text, float size, std::optional<ImU32> color = std::nullopt) {
    text.draw(size, false, color);
}

void discount_kind_report(const ClosingView& view, const ThemePalette& p) {
    Frame frame(closing_card_style(p));
    bold_text("할인 종류별", 17.0f);
    if (view.discount_lines.empty()) regular_text("없음", 15.0f, p[Slot::weak_text]);
    for (const WrappedText& line : view.discount_lines) wrapped_line(line, 16.0f);
    add_space(8.0f);
    measured_text_item(view.full_discount_title);
    for (const WrappedText& line : view.full_discount_lines) wrapped_line(line, 15.0f, p[Slot::weak_text]);
}

// The hourly rows' shared columns: every bar starts at one x, and the bars
// give up length (never below a third) so that the figures stay whole in a
// narrow card.
struct HourColumns {
    float label = 0.0f;  // the widest hour label
    float bar = kHourBarWidth;
};

HourColumns hour_columns(const ClosingView& view) {
    HourColumns columns;
    columns.label = view.hour_label_width;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float room = ImGui::GetContentRegionAvail().x - columns.label - view.hour_figures_width - 2.0f * spacing;
    columns.bar = std::clamp(room, kHourBarWidth / 3.0f, kHourBarWidth);
    return columns;
}

// The hour, its entry bar above its exit bar, and its figures.
void hour_row(const HourView& hour, std::int64_t scale, const HourColumns& columns, const ThemePalette& p) {
    const float left = ImGui::GetCursorPosX();
    measured_text_box(hour.label, p[Slot::weak_text], kHourBarHeight);
    ImGui::SameLine();
    ImGui::SetCursorPosX(left + columns.label + ImGui::GetStyle().ItemSpacing.x);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(columns.bar, kHourBarHeight));
    if (widget_probe_set())
        report_widget("hour_bar:" + hour.label.text, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    // Bars scrolled out of view are not drawn.
    if (ImGui::IsItemVisible()) {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const float in_width = hour_bar_width(hour.in_cnt, scale, columns.bar);
        const float out_width = hour_bar_width(hour.out_cnt, scale, columns.bar);
        if (in_width > 0.0f) draw->AddRectFilled(at, ImVec2(at.x + in_width, at.y + 7.0f), p[Slot::accent], 2.0f);
        if (out_width > 0.0f)
            draw->AddRectFilled(ImVec2(at.x, at.y + 9.0f), ImVec2(at.x + out_width, at.y + 16.0f), p[Slot::weak_text],
                                2.0f);
    }
    ImGui::SameLine();
    measured_text_box(hour.figures, std::nullopt, kHourBarHeight);
    if (widget_probe_set())
        report_widget("hour_figures:" + hour.label.text, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
}

// The hours' rows. A run of rows wholly out of view is passed over in one
// step exactly as high as they are (every row is as high as the first).
void hour_rows(const ClosingView& view, const ThemePalette& p) {
    const HourColumns columns = hour_columns(view);
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    const ImRect clip = ImGui::GetCurrentWindow()->ClipRect;
    for (std::size_t h = 0; h < view.hours.size();) {
        const HourView& hour = view.hours[h];
        const float height = std::max({kHourBarHeight, hour.label.extent.y, hour.figures.extent.y});
        const float top = ImGui::GetCursorScreenPos().y;
        std::size_t hidden = 0;
        for (; h + hidden < view.hours.size(); ++hidden) {
            const float row_top = top + static_cast<float>(hidden) * (height + spacing);
            if (row_top + height > clip.Min.y && row_top < clip.Max.y) break;
        }
        if (hidden == 0) {
            hour_row(hour, view.hour_scale, columns, p);
            ++h;
            continue;
        }
        ImGui::Dummy(ImVec2(0.0f, static_cast<float>(hidden) * (height + spacing) - spacing));
        h += hidden;
    }
}

void hourly_report(const ClosingView& view, const ThemePalette& p) {
    Frame frame(closing_card_style(p));
    bold_text("시간대별 입차·출차", 17.0f);
    hour_rows(view, p);
    add_space(8.0f);
    measured_text_item(view.correction_title);
    for (std::size_t i = 0; i < view.correction_lines.size(); ++i) {
        wrapped_line(view.correction_lines[i], 14.0f, p[Slot::weak_text]);
        if (widget_probe_set())
            report_widget("correction:" + std::to_string(i), ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    }
    if (widget_probe_set()) report_widget("card:hourly", frame.end());
}

// The discount card at the left and the hourly card at the right, in two equal columns.
void two_column_row(const ClosingView& view, const ThemePalette& p) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(ImGui::GetStyle().ItemSpacing.x * 0.5f, 0.0f));
    if (ImGui::BeginTable("##two_columns", 2, ImGuiTableFlags_SizingStretchSame | ImGuiTableFlags_NoClip)) {
        ImGui::TableNextColumn();
        discount_kind_report(view, p);
        ImGui::TableNextColumn();
        hourly_report(view, p);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace

FrameStyle closing_card_style(const ThemePalette& palette) {
    FrameStyle style = card_style(palette);
    style.fill_width = true;
    return style;
}

void closing_card_gap() { add_space(std::max(0.0f, 8.0f - ImGui::GetStyle().ItemSpacing.y)); }

void closing_report_panel(const App& app, ActionSink& actions, const PeriodReport& report, const ClosingView& view,
                          const std::string& first_day, ClosingPeriod period) {
    const ThemePalette& p = theme_palette(app.ui.theme);
    if (period == ClosingPeriod::Day) {
        day_closing_section(app, actions, report.closing.has_value(), view, first_day, p);
        closing_card_gap();
        store_report_table(app, view.stores, p);
        closing_card_gap();
        handover_report(app, actions, first_day, report.corrected, view.corrected_lines, p);  // with its gap when drawn
    } else {
        store_report_table(app, view.stores, p);
        closing_card_gap();
        daily_report(app, actions, view, period, p);
        closing_card_gap();
    }
    two_column_row(view, p);
}

}  // namespace pomi
