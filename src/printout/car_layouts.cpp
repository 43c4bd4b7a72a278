/*
 * Builds the three single-car printouts as lists of PrintLine values. Each layout pushes centred
 * headings, rules and rows, then ends with the shop texts. Rows go through the column helpers, so
 * no line is wider than the receipt line and no text is cut. The small helpers at the top fix the
 * PrintLine fields (text, alignment 0 left or 1 centre, bold, double size), so every line is built
 * the same way.
 */
#include "printout/car_layouts.h"

#include <string>
#include <vector>

#include "core/src/clock.h"
#include "core/src/saturating.h"
#include "core/src/text.h"
#include "printout/columns.h"
#include "printout/number_text.h"
#include "printout/stamp_cuts.h"

namespace pomi {

namespace {

// Alignment 0 is left; by default the line prints plain at normal size.
PrintLine left(std::string text, bool bold = false, bool double_size = false) {
    return {std::move(text), 0, bold, double_size};
}
// A centred line defaults to bold and double size, which is how titles print; the list's subtitle
// turns double size off.
PrintLine centre(std::string text, bool bold = true, bool double_size = true) {
    return {std::move(text), 1, bold, double_size};
}
PrintLine rule() { return left(dashes()); }

std::string won(std::int64_t amount) { return money_text(amount) + "원"; }

// A car still parked has no out_at, so its exit prints as empty text and the receipt row shows the
// label alone.
std::string out_minute(const Park& park) { return park.out_at ? stamp_to_minute(*park.out_at) : ""; }
std::string out_clock(const Park& park) { return park.out_at ? clock_time(*park.out_at) : ""; }

// "  · {name} {minutes}" or "  · {name} (전액)" on one line; a name too long for
// it prints whole on lines of its own, the minutes or "(전액)" on the next.
std::vector<std::string> discount_lines(const AppliedDiscount& d) {
    constexpr std::string_view kBullet = "  · ";
    const std::string row = std::string(kBullet) + d.name;
    // A full discount shows (전액) instead of minutes; the minutes text is trimmed so that the join
    // below supplies the only space.
    const std::string minutes = d.full ? "(전액)" : trim(minutes_after_name(d.name, d.minutes));
    // fits_one_line counts a space only when both parts are non-empty, which matches the join on
    // the next line.
    if (!fits_one_line(row, minutes)) return lead_in_name_then_figures(kBullet, d.name, minutes);
    return {minutes.empty() ? row : row + " " + minutes};
}

// A row of the list: number 6, store 8 (its first three characters, as many as
// leave a space before the times), times 13 and the amount in the last 15
// columns; when the row is wider than the line, the amount goes on the next.
std::vector<std::string> park_row(const Park& park) {
    // The mark goes before the amount: 전액 for a full discount, otherwise 할인 when any discount
    // amount was taken.
    const char* mark = park.full_discount ? "전액 " : park.discount_amt > 0 ? "할인 " : "";
    // The store field holds at most 3 characters within 7 columns, plus a space. For example,
    // three Hangul characters take 6 columns, the space makes 7, and padding makes 8.
    const std::string cars = pad_right(park.last4, 6) + pad_right(leading_chars_within(park.store_name, 3, 7) + " ", 8) +
                             pad_right(clock_time(park.in_at) + "-" + out_clock(park), 13);
    const std::string amount = mark + money_text(park.fee_after);
    // 6+8+13+15 makes exactly 42 columns while every field stays in its width; padding never cuts,
    // so a wider field pushes the row past the line.
    std::string row = cars + pad_left(amount, 15);
    if (display_width(row) <= kLineColumns) return {std::move(row)};
    return two_column_lines(cars, amount);
}

}  // namespace

Printout layout_entry_ticket(const Park& park, const ShopTexts& shop) {
    Printout p;
    p.push_back(centre("입 차 표"));
    p.push_back(left(""));
    p.push_back(centre("티켓 " + std::to_string(park.id)));
    p.push_back(centre(park.last4));
    p.push_back(rule());
    add_left_lines(p, two_column_lines("매장", park.store_name));
    // The location row appears only when loc_short is non-empty.
    if (!park.loc_short.empty()) add_left_lines(p, two_column_lines("위치", park.loc_short));
    add_left_lines(p, two_column_lines("입차", stamp_to_minute(park.in_at)));
    append_shop_texts(p, shop);
    return p;
}

Printout layout_receipt(const Park& park, const ShopTexts& shop, bool reissue) {
    Printout p;
    p.push_back(centre(reissue ? "영 수 증 (재발행)" : "영 수 증"));
    p.push_back(left(""));
    // The issue time is read at layout time, so a reissue shows when it was reprinted.
    p.push_back(left("발행 " + stamp_to_minute(now_text())));
    p.push_back(rule());
    add_left_lines(p, two_column_lines("차량번호", park.plate), true);
    add_left_lines(p, two_column_lines("티켓 번호", std::to_string(park.id)));
    add_left_lines(p, two_column_lines("매장", park.store_name));
    add_left_lines(p, two_column_lines("입차", stamp_to_minute(park.in_at)));
    add_left_lines(p, two_column_lines(park.out_manual ? "출차(지정)" : "출차", out_minute(park)));
    add_left_lines(p, two_column_lines("주차 시간", duration_text(park.park_min)));
    p.push_back(rule());
    add_left_lines(p, two_column_lines("기본 요금", won(park.fee_base)));
    add_left_lines(p, two_column_lines("추가 요금", won(park.fee_extra)));
    // A full discount lists its discounts even when discount_amt is zero; the amount prints with a
    // leading minus.
    if (park.discount_amt > 0 || park.full_discount) {
        std::string discount = "-";
        discount += won(park.discount_amt);
        add_left_lines(p, two_column_lines("할인", discount));
        for (const AppliedDiscount& d : park.discounts) add_left_lines(p, discount_lines(d));
    }
    p.push_back(rule());
    add_left_lines(p, two_column_lines("받은 돈", won(park.fee_after)), true, true);
    append_shop_texts(p, shop);
    return p;
}

Printout layout_park_list(std::string_view subtitle, const std::vector<Park>& parks, const ShopTexts& shop) {
    Printout p;
    p.push_back(centre("주차 내역"));
    p.push_back(centre(std::string(subtitle), true, false));
    p.push_back(rule());
    p.push_back(left(pad_right("번호", 6) + pad_right("매장", 8) + pad_right("입차-출차", 13) +
                     pad_left("받은 돈", 15)));
    p.push_back(rule());
    std::int64_t total = 0;
    for (const Park& park : parks) {
        add_left_lines(p, park_row(park));
        total = saturating_add(total, park.fee_after);
    }
    p.push_back(rule());
    // An empty list prints 0대 and a zero total.
    add_left_lines(p, two_column_lines(std::to_string(parks.size()) + "대", won(total)), true);
    append_shop_texts(p, shop);
    return p;
}

}  // namespace pomi
