#include "records/closing_report_panel.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>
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

void store_report_table(const App& app, const std::vector<StoreSummary>& rows, const ThemePalette& p) {
    Frame frame(closing_card_style(p));
    report_table("##stores", 10, ImVec2(24.0f, 8.0f), [&] {
        header_row({"매장", "입차", "출차", "할인 전", "할인", "받은 돈", "할인 건", "전액", "평균 주차", "가장 긴"},
                   p[Slot::weak_text]);
        for (const StoreSummary& r : rows) {
            ImGui::TableNextRow();
            cell(r.name, 18.0f, true, store_colour(app, r.store_id, p));
            cell(n(r.in_cnt), 18.0f, false);
            cell(n(r.out_cnt), 18.0f, false);
            cell(money_text(r.fee_before), 18.0f, false);
            cell(money_text(r.discount_amt), 18.0f, false);
            cell(money_text(r.fee_after), 19.0f, true);
            cell(n(r.discount_cnt), 18.0f, false);
            cell(n(r.full_cnt), 18.0f, false);
            cell(duration_text(r.avg_min), 17.0f, false);
            cell(duration_text(r.max_min), 17.0f, false);
        }
        const StoreTotals t = store_totals(rows);
        ImGui::TableNextRow();
        cell("합계", 18.0f, true);
        cell(n(t.in_cnt), 18.0f, true);
        cell(n(t.out_cnt), 18.0f, true);
        cell(money_text(t.fee_before), 18.0f, true);
        cell(money_text(t.discount_amt), 18.0f, true);
        cell(money_text(t.fee_after) + "원", 22.0f, true, p[Slot::accent]);
        cell(n(t.discount_cnt), 18.0f, true);
        cell(n(t.full_cnt), 18.0f, true);
        cell(duration_text(t.avg_min), 17.0f, true);
        cell(duration_text(t.max_min), 17.0f, true);
    });
}

// "날짜별" with the period's print and CSV buttons at the right edge.
void daily_heading(App& app) {
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    centred_text_box("날짜별", 17.0f, true, std::nullopt, 40.0f);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    ImGui::SameLine();
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - 110.0f - spacing - 120.0f));
    if (themed_button(app.ui.theme, "요약 인쇄", false, 120.0f, 40.0f))
        app.actions.push_back(Action::PrintPeriodSummary{});
    ImGui::SameLine();
    if (themed_button(app.ui.theme, "CSV 저장", false, 110.0f, 40.0f))
        app.actions.push_back(Action::ExportCsv{"period"});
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

void daily_report(App& app, const PeriodReport& report, ClosingPeriod period, const ThemePalette& p) {
    Frame frame(closing_card_style(p));
    daily_heading(app);
    daily_table(report.days, p);
    if (period != ClosingPeriod::Month) return;
    add_space(8.0f);
    bold_text("요일별", 17.0f);
    weekday_table(report.days, p);
}

void discount_kind_report(const PeriodReport& report, const ThemePalette& p) {
    Frame frame(closing_card_style(p));
    bold_text("할인 종류별", 17.0f);
    if (report.discount_usage.empty()) regular_text("없음", 15.0f, p[Slot::weak_text]);
    for (const DiscountUsage& usage : report.discount_usage) regular_text(discount_usage_line(usage), 16.0f);
    add_space(8.0f);
    bold_text(full_discount_title(report.full_discounts), 17.0f);
    const std::size_t listed = std::min(report.full_discounts.size(), kFullDiscountLines);
    for (std::size_t i = 0; i < listed; ++i)
        regular_text(full_discount_line(report.full_discounts[i]), 15.0f, p[Slot::weak_text]);
}

// The hour, its entry bar above its exit bar, and its figures.
void hour_row(const HourCount& hour, std::int64_t scale, const ThemePalette& p) {
    centred_text_box(hour_label(hour.hour), 15.0f, false, p[Slot::weak_text], kHourBarHeight);
    ImGui::SameLine();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kHourBarWidth, kHourBarHeight));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float in_width = hour_bar_width(hour.in_cnt, scale, kHourBarWidth);
    const float out_width = hour_bar_width(hour.out_cnt, scale, kHourBarWidth);
    if (in_width > 0.0f) draw->AddRectFilled(at, ImVec2(at.x + in_width, at.y + 7.0f), p[Slot::accent], 2.0f);
    if (out_width > 0.0f)
        draw->AddRectFilled(ImVec2(at.x, at.y + 9.0f), ImVec2(at.x + out_width, at.y + 16.0f), p[Slot::weak_text], 2.0f);
    ImGui::SameLine();
    centred_text_box(hour_figures(hour), 14.0f, false, std::nullopt, kHourBarHeight);
}

void hourly_report(const PeriodReport& report, const ThemePalette& p) {
    Frame frame(closing_card_style(p));
    bold_text("시간대별 입차·출차", 17.0f);
    const std::int64_t scale = hour_scale(report.hours);
    for (const HourCount& hour : report.hours) hour_row(hour, scale, p);
    add_space(8.0f);
    bold_text("정정 " + n(report.correction_count) + "건", 17.0f);
    const std::size_t listed = std::min(report.corrections.size(), kCorrectionLines);
    for (std::size_t i = 0; i < listed; ++i)
        regular_text(correction_line(report.corrections[i]), 14.0f, p[Slot::weak_text]);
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

void closing_report_panel(App& app, const PeriodReport& report, const std::string& first_day, ClosingPeriod period) {
    const ThemePalette& p = theme_palette(app.ui.theme);
    if (period == ClosingPeriod::Day) {
        day_closing_section(app, report.closing, report.stores, first_day, p);
        closing_card_gap();
        store_report_table(app, report.stores, p);
        closing_card_gap();
        handover_report(app, first_day, report.corrected, p);  // with its gap when drawn
    } else {
        store_report_table(app, report.stores, p);
        closing_card_gap();
        daily_report(app, report, period, p);
        closing_card_gap();
    }
    two_column_row(report, p);
}

}  // namespace pomi
