/*
 * Works out one search-results row's texts from a single Park. The status is joined to the
 * discount names and the edited mark by the separator. For a narrow cell that text can be split
 * over two lines. The ticket, times, parked duration and amounts are formatted as the row shows
 * them.
 */
#include "records/search_rows.h"

#include "core/src/text.h"
#include "printout/number_text.h"
#include "printout/stamp_cuts.h"
#include "ui/bounded_text.h"

namespace pomi {

namespace {

constexpr std::string_view kSeparator = " · ";
constexpr std::string_view kEditedMark = "●고침";

// "전액", the applied discounts' names joined by ",", or nothing.
std::string discount_names(const Park& park) {
    // A full discount shows only its own word, and the names of any applied discounts are then
    // left out.
    if (park.full_discount) return "전액";
    std::string names;
    for (std::size_t i = 0; i < park.discounts.size(); ++i) {
        if (i > 0) names += ',';
        names += park.discounts[i].name;
    }
    return names;
}

}  // namespace

std::string status_discount_text(const Park& park) {
    std::string text = park_status_label(park.status);
    if (const std::string names = discount_names(park); !names.empty()) text += std::string(kSeparator) + names;
    if (park.edited) text += std::string(kSeparator) + std::string(kEditedMark);
    return text;
}

StatusLines status_lines(const Park& park, float room, const std::function<float(std::string_view)>& width) {
    StatusLines lines;
    lines.first = status_discount_text(park);
    // The joined text fits, so there is one line, the second stays empty and nothing is cut.
    if (width(lines.first) <= room) return lines;

    lines.first = park_status_label(park.status);
    const std::string names = discount_names(park);
    const std::string mark = park.edited ? std::string(kEditedMark) : std::string();
    std::string* line = &lines.first;
    const auto add = [&](const std::string& piece) {
        if (piece.empty()) return;
        // Only the first line is tested, and once a piece moves down every later piece follows it,
        // so the order status, discounts, mark holds. Example: if the status and discounts fit but
        // adding the mark does not, the mark alone goes down.
        if (line == &lines.first && width(lines.first + std::string(kSeparator) + piece) > room) line = &lines.second;
        // A piece that opens the second line gets no separator in front of it.
        if (!line->empty()) *line += kSeparator;
        *line += piece;
    };
    add(names);
    add(mark);
    // This applies only when the names moved down and the second line is too wide; fitting them
    // into room - width(tail) keeps the mark whole.
    if (line == &lines.second && width(lines.second) > room && !names.empty() && lines.second.starts_with(names)) {
        // The discounts lead the second line: they give way to the mark.
        const std::string tail = lines.second.substr(names.size());
        lines.second = fit_with_ellipsis(names, room - width(tail), width) + tail;
        lines.cut = true;
    }
    return lines;
}

SearchRow search_row(const Park& park) {
    SearchRow row;
    row.settled = park.status == ParkStatus::Out;
    row.ticket = std::to_string(park.id);
    row.entry = month_day_minute(park.in_at);
    // An exit time shows only when the record has one; the parked duration shows only for a
    // settled exit.
    row.exit = park.out_at ? month_day_minute(*park.out_at) : "";
    if (row.settled) row.parked = duration_text(park.park_min);
    row.before = money_text(park.fee_before);
    row.discount = money_text(park.discount_amt);
    row.after = money_text(park.fee_after);
    row.status = status_discount_text(park);
    return row;
}

}  // namespace pomi
