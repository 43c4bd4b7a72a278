#pragma once
// The closing screen's texts for one loaded report: every figure, line and
// title of its cards, made and measured once when the report is read (and
// again only when the fonts changed; the wrapped lines when their width
// changed), so that a frame only lays them out.
// Made by the closing report's update step; the draw functions read it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/period_report.h"
#include "ui/measured_text.h"
#include "ui/wrapped_text.h"

namespace pomi {

inline constexpr std::size_t kStoreTableColumns = 10;

// The colour a cell of the per-store table is drawn in.
enum class StoreCellColour { Text, Weak, Accent, Store };

struct StoreTableCell {
    MeasuredText one_line;
    MeasuredText two_lines;  // a duration broken at its blank ("1시간\n25분"); otherwise one_line
    StoreCellColour colour = StoreCellColour::Text;
};

struct StoreTableRow {
    std::int64_t store_id = 0;  // whose colour StoreCellColour::Store is
    std::array<StoreTableCell, kStoreTableColumns> cells;
};

struct StoreTableView {
    std::vector<StoreTableRow> rows;  // the titles, one row per store, "합계"
    // The widest cell of each column added up, with the durations on one line and on two.
    float one_line_width = 0.0f;
    float two_lines_width = 0.0f;
};

struct HourView {
    MeasuredText label;    // "09시"
    MeasuredText figures;  // "입 {} · 출 {} · {}원"
    std::int64_t in_cnt = 0;
    std::int64_t out_cnt = 0;
};

struct ClosingView {
    // The day view's closing card.
    MeasuredText status;                    // the closing's status, or that the day is not closed
    float status_room = 0.0f;               // the widest status the card keeps room for
    std::optional<std::string> difference;  // the money changed since the closing
    std::vector<std::string> corrected_lines;

    StoreTableView stores;
    std::vector<std::array<MeasuredText, 7>> days;      // the titles, each day shown, "합계"
    std::array<std::array<MeasuredText, 5>, 8> weekdays;  // the titles, Monday to Sunday

    std::vector<WrappedText> discount_lines;
    MeasuredText full_discount_title;
    std::vector<WrappedText> full_discount_lines;  // the first kFullDiscountLines

    std::vector<HourView> hours;
    std::int64_t hour_scale = 1;
    float hour_label_width = 0.0f;    // the widest hour label
    float hour_figures_width = 0.0f;  // the widest figures
    MeasuredText correction_title;    // "정정 {}건"
    std::vector<WrappedText> correction_lines;  // the first kCorrectionLines
};

// Needs the ImGui context whose fonts draw the screen.
ClosingView closing_view(const PeriodReport& report);

}  // namespace pomi
