#include "printout/car_layouts.h"

#include <string>

#include "core/src/clock.h"
#include "core/src/saturating.h"
#include "core/src/text.h"
#include "printout/columns.h"
#include "printout/number_text.h"
#include "printout/stamp_cuts.h"

namespace pomi {

namespace {

PrintLine left(std::string text, bool bold = false, bool double_size = false) {
    return {std::move(text), 0, bold, double_size};
}
PrintLine centre(std::string text, bool bold = true, bool double_size = true) {
    return {std::move(text), 1, bold, double_size};
}
PrintLine rule() { return left(dashes()); }

std::string won(std::int64_t amount) { return money_text(amount) + "원"; }

std::string out_minute(const Park& park) { return park.out_at ? stamp_to_minute(*park.out_at) : ""; }
std::string out_clock(const Park& park) { return park.out_at ? clock_time(*park.out_at) : ""; }

}  // namespace

Printout layout_entry_ticket(const Park& park, const ShopTexts& shop) {
    Printout p;
    p.push_back(centre("입 차 표"));
    p.push_back(left(""));
    p.push_back(centre("티켓 " + std::to_string(park.id)));
    p.push_back(centre(park.last4));
    p.push_back(rule());
    p.push_back(left(name_value_line("매장", park.store_name)));
    if (!park.loc_short.empty()) p.push_back(left(name_value_line("위치", park.loc_short)));
    p.push_back(left(two_column_line("입차", stamp_to_minute(park.in_at))));
    append_shop_texts(p, shop);
    return p;
}

Printout layout_receipt(const Park& park, const ShopTexts& shop, bool reissue) {
    Printout p;
    p.push_back(centre(reissue ? "영 수 증 (재발행)" : "영 수 증"));
    p.push_back(left(""));
    p.push_back(left("발행 " + stamp_to_minute(now_text())));
    p.push_back(rule());
    p.push_back(left(two_column_line("차량번호", park.plate), true));
    p.push_back(left(two_column_line("티켓 번호", std::to_string(park.id))));
    p.push_back(left(name_value_line("매장", park.store_name)));
    p.push_back(left(two_column_line("입차", stamp_to_minute(park.in_at))));
    p.push_back(left(two_column_line(park.out_manual ? "출차(지정)" : "출차", out_minute(park))));
    p.push_back(left(two_column_line("주차 시간", duration_text(park.park_min))));
    p.push_back(rule());
    p.push_back(left(two_column_line("기본 요금", won(park.fee_base))));
    p.push_back(left(two_column_line("추가 요금", won(park.fee_extra))));
    if (park.discount_amt > 0 || park.full_discount) {
        std::string discount = "-";
        discount += won(park.discount_amt);
        p.push_back(left(two_column_line("할인", discount)));
        for (const AppliedDiscount& d : park.discounts) {
            const std::string tail = d.full ? " (전액)" : minutes_after_name(d.name, d.minutes);
            p.push_back(left("  · " + fit_columns(d.name, kLineColumns - 4 - display_width(tail)) + tail));
        }
    }
    p.push_back(rule());
    p.push_back(left(two_column_line("받은 돈", won(park.fee_after)), true, true));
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
        const char* mark = park.full_discount ? "전액 " : park.discount_amt > 0 ? "할인 " : "";
        p.push_back(left(pad_right(park.last4, 6) + pad_right(first_chars(park.store_name, 3), 8) +
                         pad_right(clock_time(park.in_at) + "-" + out_clock(park), 13) +
                         pad_left(mark + money_text(park.fee_after), 15)));
        total = saturating_add(total, park.fee_after);
    }
    p.push_back(rule());
    p.push_back(left(two_column_line(std::to_string(parks.size()) + "대", won(total)), true));
    append_shop_texts(p, shop);
    return p;
}

}  // namespace pomi
