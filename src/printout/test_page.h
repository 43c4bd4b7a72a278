#pragma once
// The printer page's test printout.
#include "printout/print_line.h"
#include "printout/shop_texts.h"

namespace pomi {

// Title, a Hangul sample, a number and the local time now, then the shop texts.
Printout layout_test_page(const ShopTexts& shop);

}  // namespace pomi
