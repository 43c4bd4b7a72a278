#pragma once
// The shop's texts at the end of every printout.
#include <string>

#include "printout/print_line.h"

namespace pomi {

struct ShopTexts {
    std::string head;  // business name, printed last in bold (setting "head")
    std::string foot;  // lines such as business number, address, telephone (setting "foot")
};

// Appends the common ending: an empty line, each non-empty trimmed line of the foot,
// then the trimmed head in bold when it is not empty; a text wider than the paper
// goes on over the next lines, broken at spaces (`wrap_words`).
void append_shop_texts(Printout& printout, const ShopTexts& shop);

}  // namespace pomi
