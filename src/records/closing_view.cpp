/*
 * Turns one loaded PeriodReport into the closing screen's measured texts, all in one closing_view
 * call. store_table builds a title row, one row per store and a bold total row, then adds up the
 * widest cell of each column for both duration layouts. day_rows and weekday_rows each put a title
 * row ahead of the data rows. The card texts, the capped discount and correction lists, and the
 * hour rows with their widest widths are filled from the same report. Every text goes through
 * measure_text, so each call depends on the fonts current at that moment.
 */
#include "records/closing_view.h"

#include <algorithm>

#include "core/src/calendar.h"
#include "printout/number_text.h"
#include "records/closing_texts.h"

namespace pomi {
namespace {

// Indexed in the order weekday_stats returns, which weekday_rows writes into rows 1 to 7.
constexpr const char* kWeekdays[] = {"월", "화", "수", "목", "금", "토", "일"};
constexpr float kTitleSize = 14.0f;

std::string n(std::int64_t value) { return std::to_string(value); }

// Both layouts get the same measurement, so a cell that is not a duration adds the same width to
// one_line_width and to two_lines_width.
StoreTableCell store_cell(std::string text, float size, bool bold, StoreCellColour colour = StoreCellColour::Text) {
    MeasuredText one = measure_text(std::move(text), size, bold);
    return StoreTableCell{one, one, colour};
}

// A duration that starts a second line at its blank.
StoreTableCell duration_cell(std::int64_t minutes, bool bold) {
    // Only the first blank becomes a line break, e.g. "1시간 25분" gives the two lines "1시간" and
    // "25분"; a duration with no blank keeps two_lines equal to one_line.
    StoreTableCell cell = store_cell(duration_text(minutes), 17.0f, bold);
    std::string broken = cell.one_line.text;
    if (const std::size_t blank = broken.find(' '); blank != std::string::npos) {
        broken[blank] = '\n';
        cell.two_lines = measure_text(std::move(broken), 17.0f, bold);
    }
    return cell;
}

// A store's row, or the "합계" row when `total`: the same figures, the total's
// all bold and its received money with its unit.
StoreTableRow store_row(std::string label, std::int64_t store_id, const StoreTotals& f, bool total) {
    // The cell order must match kTitles in store_table; the received-money cell (index 5) is bold
    // and larger on every row.
    StoreTableRow row{store_id,
                      {store_cell(std::move(label), 18.0f, true, total ? StoreCellColour::Text : StoreCellColour::Store),
                       store_cell(n(f.in_cnt), 18.0f, total), store_cell(n(f.out_cnt), 18.0f, total),
                       store_cell(money_text(f.fee_before), 18.0f, total),
                       store_cell(money_text(f.discount_amt), 18.0f, total),
                       store_cell(money_text(f.fee_after), 19.0f, true), store_cell(n(f.discount_cnt), 18.0f, total),
                       store_cell(n(f.full_cnt), 18.0f, total), duration_cell(f.avg_min, total),
                       duration_cell(f.max_min, total)}};
    // Index 5 is the "받은 돈" column; only the total row gets the unit, the larger size and the
    // accent colour.
    if (total) row.cells[5] = store_cell(money_text(f.fee_after) + "원", 22.0f, true, StoreCellColour::Accent);
    return row;
}

StoreTableView store_table(const std::vector<StoreSummary>& stores) {
    constexpr const char* kTitles[kStoreTableColumns] = {"매장",   "입차",    "출차", "할인 전",   "할인",
                                                         "받은 돈", "할인 건", "전액", "평균 주차", "가장 긴"};
    StoreTableView table;
    // Room for the title row, every store and the total row.
    table.rows.reserve(stores.size() + 2);
    StoreTableRow& titles = table.rows.emplace_back();
    for (std::size_t c = 0; c < kStoreTableColumns; ++c)
        titles.cells[c] = store_cell(kTitles[c], kTitleSize, true, StoreCellColour::Weak);
    for (const StoreSummary& r : stores)
        table.rows.push_back(store_row(r.name, r.store_id,
                                       {r.in_cnt, r.out_cnt, r.fee_before, r.discount_amt, r.fee_after, r.discount_cnt,
                                        r.full_cnt, r.avg_min, r.max_min},
                                       false));
    // The total row carries store id 0, and its label uses the Text colour, so no store colour is
    // looked up for it.
    table.rows.push_back(store_row("합계", 0, store_totals(stores), true));
    // For each column, the widest cell over all rows counts once. For example, if a duration
    // column's widest cell is 80 on one line and 45 on two lines, one_line_width gains 80 and
    // two_lines_width gains 45.
    for (std::size_t c = 0; c < kStoreTableColumns; ++c) {
        float one = 0.0f, two = 0.0f;
        for (const StoreTableRow& row : table.rows) {
            one = std::max(one, row.cells[c].one_line.extent.x);
            two = std::max(two, row.cells[c].two_lines.extent.x);
        }
        table.one_line_width += one;
        table.two_lines_width += two;
    }
    return table;
}

// Seven cells in the order of day_rows' titles, all at size 16 and bold only when asked.
std::array<MeasuredText, 7> day_row(std::string label, const DayTotals& d, bool bold) {
    const auto m = [bold](std::string text) { return measure_text(std::move(text), 16.0f, bold); };
    return {m(std::move(label)),         m(n(d.in_cnt)),          m(n(d.out_cnt)),   m(money_text(d.fee_before)),
            m(money_text(d.discount_amt)), m(money_text(d.fee_after)), m(n(d.full_cnt))};
}

std::vector<std::array<MeasuredText, 7>> day_rows(const std::vector<DayTotals>& days) {
    // Only the days active_days picks become rows; the total below is summed over those same days,
    // not over every day passed in.
    const std::vector<const DayTotals*> shown = active_days(days);
    std::vector<std::array<MeasuredText, 7>> rows;
    rows.reserve(shown.size() + 2);
    std::array<MeasuredText, 7>& titles = rows.emplace_back();
    const char* kTitles[] = {"날짜", "입차", "출차", "할인 전", "할인", "받은 돈", "전액"};
    for (std::size_t c = 0; c < titles.size(); ++c) titles[c] = measure_text(kTitles[c], kTitleSize, true);
    for (const DayTotals* d : shown) rows.push_back(day_row(day_label(d->date), *d, false));
    rows.push_back(day_row("합계", days_total(shown), true));
    return rows;
}

std::array<std::array<MeasuredText, 5>, 8> weekday_rows(const std::vector<DayTotals>& days) {
    std::array<std::array<MeasuredText, 5>, 8> rows;
    const char* kTitles[] = {"요일", "영업일", "출차", "받은 돈", "하루 평균"};
    // Row 0 holds the titles, so the seven weekdays take rows 1 to 7.
    for (std::size_t c = 0; c < rows[0].size(); ++c) rows[0][c] = measure_text(kTitles[c], kTitleSize, true);
    const std::array<WeekdayStat, 7> stats = weekday_stats(days);
    for (std::size_t i = 0; i < stats.size(); ++i) {
        const auto m = [](std::string text) { return measure_text(std::move(text), 16.0f, false); };
        // i + 1 skips the title row; i also indexes kWeekdays, so stats must come in the same
        // weekday order.
        rows[i + 1] = {m(kWeekdays[i]), m(n(stats[i].days)), m(n(stats[i].out_cnt)), m(money_text(stats[i].fee_after)),
                       m(weekday_average_text(stats[i]))};
    }
    return rows;
}

}  // namespace

ClosingView closing_view(const PeriodReport& report) {
    ClosingView view;
    // With no closing, a fixed text says the day is not closed yet.
    view.status = measure_text(report.closing ? closing_status_text(*report.closing) : "아직 마감 안 함", 17.0f, true);
    // Room for the longest status a closing of the day can bring (a two-digit
    // version, ten-digit takings, three-digit hand-over), so closing the day
    // moves none of the buttons beside it.
    const ClosingInfo widest{99, "2026-12-28 20:28:28", 9'999'999'999, 999};
    // Whichever is wider wins: the current status or the widest status a closing can produce.
    view.status_room = std::max(view.status.extent.x, measure_text(closing_status_text(widest), 17.0f, true).extent.x);
    // Left empty while the day has no closing.
    if (report.closing) view.difference = closing_difference_line(*report.closing, report.stores);
    for (const Park& car : report.corrected) view.corrected_lines.push_back(corrected_line(car));

    view.stores = store_table(report.stores);
    view.days = day_rows(report.days);
    view.weekdays = weekday_rows(report.days);

    for (const DiscountUsage& usage : report.discount_usage) view.discount_lines.push_back(discount_usage_line(usage));
    view.full_discount_title = measure_text(full_discount_title(report.full_discounts), 17.0f, true);
    // The title is measured from the whole list, but at most kFullDiscountLines entries are turned
    // into lines.
    const std::size_t full = std::min(report.full_discounts.size(), kFullDiscountLines);
    for (std::size_t i = 0; i < full; ++i) view.full_discount_lines.push_back(full_discount_line(report.full_discounts[i]));

    // The scale comes from every hour; the loop then keeps the widest label and the widest figures
    // so the columns line up.
    view.hour_scale = hour_scale(report.hours);
    for (const HourCount& hour : report.hours) {
        HourView& row = view.hours.emplace_back(HourView{measure_text(hour_label(hour.hour), 15.0f, false),
                                                         measure_text(hour_figures(hour), 14.0f, false), hour.in_cnt,
                                                         hour.out_cnt});
        view.hour_label_width = std::max(view.hour_label_width, row.label.extent.x);
        view.hour_figures_width = std::max(view.hour_figures_width, row.figures.extent.x);
    }
    // The count in the title comes from correction_count, which can exceed the lines listed below,
    // since those are capped at kCorrectionLines.
    view.correction_title = measure_text("정정 " + n(report.correction_count) + "건", 17.0f, true);
    const std::size_t listed = std::min(report.corrections.size(), kCorrectionLines);
    for (std::size_t i = 0; i < listed; ++i) view.correction_lines.push_back(correction_line(report.corrections[i]));
    return view;
}

}  // namespace pomi
