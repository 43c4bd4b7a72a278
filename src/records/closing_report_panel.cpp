#include "records/closing_report_panel.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "printout/number_text.h"
#include "records/closing_day_sections.h"
#include "records/closing_texts.h"
#include "ui/theme.h"

namespace pomi {
namespace {

constexpr float kHourBarWidth = 220.0f;
constexpr float kHourBarHeight = 16.0f;
constexpr const char* kWeekdays[] = {"월", "화", "수", "목", "금", "토", "일"};

std::string n(std::int64_t value) { return std::to_string(value); }

// A grid of `columns` with the given gaps between columns and rows; `rows` fills it.
template <class Rows>
void report_table(const char* id, int columns, ImVec2 gap, Rows&& rows) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(gap.x * 0.5f, gap.y * 0.5f));
    if (ImGui::BeginTable(id, columns, ImGuiTableFlags_SizingFixedFit)) {
        rows();
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void cell(std::string_view text, float size, bool bold, std::optional<ImU32> color = std::nullopt) {
    ImGui::TableNextColumn();
    if (bold) {
        bold_text(text, size, color);
    } else {
        regular_text(text, size, color);
    }
}

void header_row(std::initializer_list<const char*> titles, ImU32 weak) {
    ImGui::TableNextRow();
    for (const char* title : titles) cell(title, 14.0f, true, weak);
}

// A store's colour from the cached list of every store, hidden ones too.
ImU32 store_colour(const App& app, std::int64_t id, const ThemePalette& p) {
    for (const StoreRow& row : app.lists.all_stores)
        if (row.id == id) return store_color_in_theme(row.color, p.dark);
    return p[Slot::weak_text];
}

constexpr int kStoreColumns = 10;
constexpr float kStoreGap = 24.0f;       // between columns, when the card is wide enough
constexpr float kStoreLeastGap = 10.0f;  // the least it shrinks to before durations break

// One cell of the per-store table: its text, size, weight and colour.
struct StoreCell {
    std::string text;
    float size = 18.0f;
    bool bold = false;
    std::optional<ImU32> color;
};
using StoreRowCells = std::array<StoreCell, kStoreColumns>;

// The cells of a store's row, or of the "합계" row when `total`: the same
// figures, the total's all bold and its received money with its unit.
StoreRowCells store_row_cells(std::string label, std::optional<ImU32> label_colour, const StoreTotals& f,
                              bool total, ImU32 accent) {
    StoreRowCells row = {{{std::move(label), 18.0f, true, label_colour},
                          {n(f.in_cnt), 18.0f, total},
                          {n(f.out_cnt), 18.0f, total},
                          {money_text(f.fee_before), 18.0f, total},
                          {money_text(f.discount_amt), 18.0f, total},
                          {money_text(f.fee_after), 19.0f, true},
                          {n(f.discount_cnt), 18.0f, total},
                          {n(f.full_cnt), 18.0f, total},
                          {duration_text(f.avg_min), 17.0f, total},
                          {duration_text(f.max_min), 17.0f, total}}};
    if (total) row[5] = {money_text(f.fee_after) + "원", 22.0f, true, accent};
    return row;
}

// A store's figures in the shape of the total's.
StoreTotals store_figures(const StoreSummary& r) {
    return {r.in_cnt, r.out_cnt, r.fee_before, r.discount_amt, r.fee_after, r.discount_cnt, r.full_cnt, r.avg_min,
            r.max_min};
}

// A duration that starts a second line at its blank ("1시간\n25분").
void break_duration(StoreCell& cell) {
    if (const std::size_t blank = cell.text.find(' '); blank != std::string::npos) cell.text[blank] = '\n';
}

void store_report_table(const App& app, const std::vector<StoreSummary>& stores, const ThemePalette& p) {
    const ImU32 weak = p[Slot::weak_text];
    std::vector<StoreRowCells> rows;
    rows.reserve(stores.size() + 2);
    const char* titles[kStoreColumns] = {"매장",   "입차", "출차", "할인 전",   "할인",
                                         "받은 돈", "할인 건", "전액", "평균 주차", "가장 긴"};
    StoreRowCells& header = rows.emplace_back();
    for (int c = 0; c < kStoreColumns; ++c) header[static_cast<std::size_t>(c)] = {titles[c], 14.0f, true, weak};
    for (const StoreSummary& r : stores)
        rows.push_back(
            store_row_cells(r.name, store_colour(app, r.store_id, p), store_figures(r), false, p[Slot::accent]));
    rows.push_back(store_row_cells("합계", std::nullopt, store_totals(stores), true, p[Slot::accent]));

    Frame frame(closing_card_style(p));
    // The gap narrows to keep every figure whole in a narrow card; below the
    // least gap the durations take two lines.
    const auto content = [&rows] {
        float sum = 0.0f;
        for (std::size_t c = 0; c < kStoreColumns; ++c) {
            float widest = 0.0f;
            for (const StoreRowCells& row : rows)
                widest = std::max(widest, text_size(row[c].text, row[c].size, row[c].bold).x);
            sum += widest;
        }
        return sum;
    };
    const float room = ImGui::GetContentRegionAvail().x;
    constexpr float gaps = kStoreColumns - 1;
    float needed = content();
    if (needed + gaps * kStoreLeastGap > room) {
        for (std::size_t r = 1; r < rows.size(); ++r) {
            break_duration(rows[r][8]);
            break_duration(rows[r][9]);
        }
        needed = content();
    }
    const float gap = std::clamp((room - needed) / gaps, kStoreLeastGap, kStoreGap);
    report_table("##stores", kStoreColumns, ImVec2(gap, 8.0f), [&] {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ImGui::TableNextRow();
            for (std::size_t c = 0; c < kStoreColumns; ++c) {
                const StoreCell& it = rows[r][c];
                cell(it.text, it.size, it.bold, it.color);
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

void daily_table(const std::vector<DayTotals>& days, const ThemePalette& p) {
    const std::vector<const DayTotals*> shown = active_days(days);
    report_table("##days", 7, ImVec2(26.0f, 6.0f), [&] {
        header_row({"날짜", "입차", "출차", "할인 전", "할인", "받은 돈", "전액"}, p[Slot::weak_text]);
        const auto row = [](const std::string& label, const DayTotals& d, bool bold) {
            ImGui::TableNextRow();
            cell(label, 16.0f, bold);
            cell(n(d.in_cnt), 16.0f, bold);
            cell(n(d.out_cnt), 16.0f, bold);
            cell(money_text(d.fee_before), 16.0f, bold);
            cell(money_text(d.discount_amt), 16.0f, bold);
            cell(money_text(d.fee_after), 16.0f, bold);
            cell(n(d.full_cnt), 16.0f, bold);
        };
        for (const DayTotals* d : shown) row(day_label(d->date), *d, false);
        row("합계", days_total(shown), true);
    });
}

void weekday_table(const std::vector<DayTotals>& days, const ThemePalette& p) {
    const std::array<WeekdayStat, 7> stats = weekday_stats(days);
    report_table("##weekdays", 5, ImVec2(26.0f, 6.0f), [&] {
        header_row({"요일", "영업일", "출차", "받은 돈", "하루 평균"}, p[Slot::weak_text]);
        for (std::size_t i = 0; i < stats.size(); ++i) {
            ImGui::TableNextRow();
            cell(kWeekdays[i], 16.0f, false);
            cell(n(stats[i].days), 16.0f, false);
            cell(n(stats[i].out_cnt), 16.0f, false);
            cell(money_text(stats[i].fee_after), 16.0f, false);
            cell(weekday_average_text(stats[i]), 16.0f, false);
        }
    });
}

void daily_report(const App& app, ActionSink& actions, const PeriodReport& report, ClosingPeriod period,
                  const ThemePalette& p) {
    Frame frame(closing_card_style(p));
    daily_heading(app, actions);
    daily_table(report.days, p);
    if (period != ClosingPeriod::Month) return;
    add_space(8.0f);
    bold_text("요일별", 17.0f);
    weekday_table(report.days, p);
}

// A line of a card that wraps at the card's edge.
void wrapped_line(std::string_view text, float size, std::optional<ImU32> color = std::nullopt) {
    ImGui::PushTextWrapPos(0.0f);
    regular_text(text, size, color);
    ImGui::PopTextWrapPos();
}

void discount_kind_report(const PeriodReport& report, const ThemePalette& p) {
    Frame frame(closing_card_style(p));
    bold_text("할인 종류별", 17.0f);
    if (report.discount_usage.empty()) regular_text("없음", 15.0f, p[Slot::weak_text]);
    for (const DiscountUsage& usage : report.discount_usage) wrapped_line(discount_usage_line(usage), 16.0f);
    add_space(8.0f);
    bold_text(full_discount_title(report.full_discounts), 17.0f);
    const std::size_t listed = std::min(report.full_discounts.size(), kFullDiscountLines);
    for (std::size_t i = 0; i < listed; ++i)
        wrapped_line(full_discount_line(report.full_discounts[i]), 15.0f, p[Slot::weak_text]);
}

// The hourly rows' shared columns: every bar starts at one x, and the bars
// give up length (never below a third) so that the figures stay whole in a
// narrow card.
struct HourColumns {
    float label = 0.0f;  // the widest hour label
    float bar = kHourBarWidth;
};

HourColumns hour_columns(const std::vector<HourCount>& hours) {
    HourColumns columns;
    float figures = 0.0f;
    for (const HourCount& hour : hours) {
        columns.label = std::max(columns.label, text_size(hour_label(hour.hour), 15.0f, false).x);
        figures = std::max(figures, text_size(hour_figures(hour), 14.0f, false).x);
    }
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float room = ImGui::GetContentRegionAvail().x - columns.label - figures - 2.0f * spacing;
    columns.bar = std::clamp(room, kHourBarWidth / 3.0f, kHourBarWidth);
    return columns;
}

// The hour, its entry bar above its exit bar, and its figures.
void hour_row(const HourCount& hour, std::int64_t scale, const HourColumns& columns, const ThemePalette& p) {
    const float left = ImGui::GetCursorPosX();
    const std::string label = hour_label(hour.hour);
    centred_text_box(label, 15.0f, false, p[Slot::weak_text], kHourBarHeight);
    ImGui::SameLine();
    ImGui::SetCursorPosX(left + columns.label + ImGui::GetStyle().ItemSpacing.x);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(columns.bar, kHourBarHeight));
    if (widget_probe_set())
        report_widget("hour_bar:" + label, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float in_width = hour_bar_width(hour.in_cnt, scale, columns.bar);
    const float out_width = hour_bar_width(hour.out_cnt, scale, columns.bar);
    if (in_width > 0.0f) draw->AddRectFilled(at, ImVec2(at.x + in_width, at.y + 7.0f), p[Slot::accent], 2.0f);
    if (out_width > 0.0f)
        draw->AddRectFilled(ImVec2(at.x, at.y + 9.0f), ImVec2(at.x + out_width, at.y + 16.0f), p[Slot::weak_text], 2.0f);
    ImGui::SameLine();
    centred_text_box(hour_figures(hour), 14.0f, false, std::nullopt, kHourBarHeight);
    if (widget_probe_set())
        report_widget("hour_figures:" + label, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
}

void hourly_report(const PeriodReport& report, const ThemePalette& p) {
    Frame frame(closing_card_style(p));
    bold_text("시간대별 입차·출차", 17.0f);
    const std::int64_t scale = hour_scale(report.hours);
    const HourColumns columns = hour_columns(report.hours);
    for (const HourCount& hour : report.hours) hour_row(hour, scale, columns, p);
    add_space(8.0f);
    bold_text("정정 " + n(report.correction_count) + "건", 17.0f);
    const std::size_t listed = std::min(report.corrections.size(), kCorrectionLines);
    for (std::size_t i = 0; i < listed; ++i) {
        wrapped_line(correction_line(report.corrections[i]), 14.0f, p[Slot::weak_text]);
        if (widget_probe_set())
            report_widget("correction:" + std::to_string(i), ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    }
    if (widget_probe_set()) report_widget("card:hourly", frame.end());
}

// The discount card at the left and the hourly card at the right, in two equal columns.
void two_column_row(const PeriodReport& report, const ThemePalette& p) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(ImGui::GetStyle().ItemSpacing.x * 0.5f, 0.0f));
    if (ImGui::BeginTable("##two_columns", 2, ImGuiTableFlags_SizingStretchSame | ImGuiTableFlags_NoClip)) {
        ImGui::TableNextColumn();
        discount_kind_report(report, p);
        ImGui::TableNextColumn();
        hourly_report(report, p);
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

void closing_report_panel(const App& app, ActionSink& actions, const PeriodReport& report, const std::string& first_day,
                          ClosingPeriod period) {
    const ThemePalette& p = theme_palette(app.ui.theme);
    if (period == ClosingPeriod::Day) {
        day_closing_section(app, actions, report.closing, report.stores, first_day, p);
        closing_card_gap();
        store_report_table(app, report.stores, p);
        closing_card_gap();
        handover_report(app, actions, first_day, report.corrected, p);  // with its gap when drawn
    } else {
        store_report_table(app, report.stores, p);
        closing_card_gap();
        daily_report(app, actions, report, period, p);
        closing_card_gap();
    }
    two_column_row(report, p);
}

}  // namespace pomi
