#include "printout/closing_layouts.h"

#include <string>
#include <vector>

#include "core/src/clock.h"
#include "core/src/saturating.h"
#include "printout/columns.h"
#include "printout/number_text.h"
#include "printout/stamp_cuts.h"

namespace pomi {

namespace {

PrintLine left(std::string text, bool bold = false, bool double_size = false) {
    return {std::move(text), 0, bold, double_size};
}
PrintLine centre(std::string text, bool bold, bool double_size) { return {std::move(text), 1, bold, double_size}; }
PrintLine rule() { return left(dashes()); }

std::string won(std::int64_t amount) { return money_text(amount) + "원"; }

// A figure with the space that keeps it off what stands before it.
std::string spaced(std::string_view figure) {
    std::string out(" ");
    out.append(figure);
    return out;
}

// Name 12, counts 8, discount 10, amount received 12 columns. Every figure keeps
// a space before it; a figure too wide for its column takes from the name. A name
// too long for what is left prints whole on lines of its own, the figures on the
// next line in their columns.
std::vector<std::string> store_row(std::string_view name, std::string_view counts, std::int64_t discount,
                                   std::int64_t after) {
    const std::string figures = pad_left(spaced(counts), 8) + pad_left(spaced(money_text(discount)), 10) +
                                pad_left(spaced(money_text(after)), 12);
    const std::size_t width = display_width(figures);
    const std::size_t room = width < kLineColumns ? kLineColumns - width : 0;
    if (display_width(name) + width <= kLineColumns) return {pad_right(name, room) + figures};
    return name_then_figures(name, figures);
}

// " {last4} 티켓{id} {store}" with the entry clock time: the handed-over and parked cars.
// A store name that does not fit beside the car prints whole on a line of its own.
void car_lines(Printout& p, const std::vector<Park>& parks) {
    for (const Park& park : parks) {
        const std::string car = " " + park.last4 + " 티켓" + std::to_string(park.id) + " ";
        const std::string entry = clock_time(park.in_at);
        if (fits_one_line(car + park.store_name, entry)) {
            add_left_lines(p, {two_column_line(car + park.store_name, entry)});
        } else {
            add_left_lines(p, lead_in_name_then_figures(car, park.store_name, entry));
        }
    }
}

// "MM-DD" of a date; the whole text when it is too short or the cut falls inside a character.
std::string month_day(std::string_view date) {
    if (date.size() < 5) return std::string(date);
    if (date.size() > 5 && (static_cast<unsigned char>(date[5]) & 0xC0) == 0x80) return std::string(date);
    return std::string(date.substr(5));
}

// "{name} {count}대" and the amount on one line; a name too long for it prints whole
// on lines of its own, the count and the amount on the next.
std::vector<std::string> period_store_lines(const StoreSummary& s) {
    const std::string count = std::to_string(s.out_cnt) + "대";
    const std::string amount = won(s.fee_after);
    if (fits_one_line(s.name + " " + count, amount)) return {two_column_line(s.name + " " + count, amount)};
    return name_then_figures(s.name, count + " " + amount);
}

}  // namespace

Printout layout_closing_summary(std::string_view date, const std::vector<StoreSummary>& stores,
                                const std::vector<Park>& handed_over, const std::vector<Park>& corrected,
                                const std::vector<Park>& parked, bool closed, std::int64_t version,
                                const ShopTexts& shop) {
    Printout p;
    p.push_back(centre("일 마감", true, true));
    p.push_back(centre(std::string(date), true, false));
    if (closed) p.push_back(centre(std::to_string(version) + "판 · 인쇄 " + stamp_to_minute(now_text()), false, false));
    p.push_back(rule());
    p.push_back(left(pad_right("매장", 12) + pad_left("입/출", 8) + pad_left("할인", 10) + pad_left("받은 돈", 12)));
    p.push_back(rule());
    std::int64_t in_cnt = 0, out_cnt = 0, discount = 0, after = 0, full = 0;
    for (const StoreSummary& s : stores) {
        add_left_lines(p, store_row(s.name, std::to_string(s.in_cnt) + "/" + std::to_string(s.out_cnt),
                                    s.discount_amt, s.fee_after));
        in_cnt = saturating_add(in_cnt, s.in_cnt);
        out_cnt = saturating_add(out_cnt, s.out_cnt);
        discount = saturating_add(discount, s.discount_amt);
        after = saturating_add(after, s.fee_after);
        full = saturating_add(full, s.full_cnt);
    }
    p.push_back(rule());
    add_left_lines(p, store_row("합계", std::to_string(in_cnt) + "/" + std::to_string(out_cnt), discount, after),
                   true);
    add_left_lines(p, two_column_lines("받은 돈 합계", won(after)), true, true);
    add_left_lines(p, two_column_lines("전액 할인", std::to_string(full) + "건"));

    if (!corrected.empty()) {
        std::int64_t corrected_sum = 0;
        for (const Park& park : corrected) corrected_sum = saturating_add(corrected_sum, park.fee_after);
        p.push_back(rule());
        p.push_back(left("마감 보정(보안실) " + std::to_string(corrected.size()) + "대 · " + won(corrected_sum), true));
        for (const Park& park : corrected) {
            const std::string out = park.out_at ? clock_time(*park.out_at) : "";
            add_left_lines(p, two_column_lines(" " + park.last4 + " 티켓" + std::to_string(park.id),
                                               out + " " + won(park.fee_after)));
        }
    }
    if (!handed_over.empty()) {
        p.push_back(rule());
        p.push_back(left("보안실 인계 " + std::to_string(handed_over.size()) + "대 (보정 기다림)", true));
        car_lines(p, handed_over);
    }
    if (!parked.empty()) {
        p.push_back(rule());
        p.push_back(left("아직 주차 중 " + std::to_string(parked.size()) + "대", true));
        car_lines(p, parked);
    }
    append_shop_texts(p, shop);
    return p;
}

Printout layout_period_summary(std::string_view title, std::string_view label,
                               const std::vector<StoreSummary>& stores, const std::vector<DayTotals>& days,
                               const ShopTexts& shop) {
    Printout p;
    p.push_back(centre(std::string(title), true, true));
    p.push_back(centre(std::string(label), true, false));
    p.push_back(rule());
    std::int64_t after = 0;
    for (const StoreSummary& s : stores) {
        add_left_lines(p, period_store_lines(s));
        after = saturating_add(after, s.fee_after);
    }
    p.push_back(rule());
    add_left_lines(p, two_column_lines("합계", won(after)), true, true);
    p.push_back(rule());
    for (const DayTotals& d : days) {
        if (d.out_cnt <= 0) continue;
        add_left_lines(p, two_column_lines(month_day(d.date) + " " + std::to_string(d.out_cnt) + "대", won(d.fee_after)));
    }
    append_shop_texts(p, shop);
    return p;
}

}  // namespace pomi
