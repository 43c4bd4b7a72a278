/*
 * Appends the shop's foot and head to a printout. The foot is split on line breaks, and each line
 * is trimmed and wrapped to the paper, with the head last in bold.
 */
#include "printout/shop_texts.h"

#include "core/src/text.h"
#include "printout/columns.h"

namespace pomi {

void append_shop_texts(Printout& printout, const ShopTexts& shop) {
    printout.push_back({"", 0, false, false});
    std::string_view rest = shop.foot;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // With no further '\n' the last piece is taken and rest empties, which ends the loop; a
        // trailing "\n" adds no extra line.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Drops the '\r' of a "\r\n" ending before trimming.
        if (line.ends_with('\r')) line.remove_suffix(1);
        add_left_lines(printout, wrap_words(trim(line)));
    }
    add_left_lines(printout, wrap_words(trim(shop.head)), true);
}

}  // namespace pomi
