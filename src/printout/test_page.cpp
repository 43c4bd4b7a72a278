/*
 * Builds the printer test page: a centred bold double-size title, a blank line, a Hangul sample, a
 * two-column number line and the current time, then the shop texts.
 */
#include "printout/test_page.h"

#include "core/src/clock.h"
#include "printout/columns.h"

namespace pomi {

Printout layout_test_page(const ShopTexts& shop) {
    Printout p;
    p.push_back({"시험 인쇄", 1, true, true});
    p.push_back({"", 0, false, false});
    p.push_back({"한글 확인: 가나다라 공예관 패션 외부주차", 0, false, false});
    p.push_back({two_column_line("숫자", "1,234,567원"), 0, false, false});
    p.push_back({now_text(), 0, false, false});
    append_shop_texts(p, shop);
    return p;
}

}  // namespace pomi
