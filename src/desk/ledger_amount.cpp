/*
 * Commas are stripped after trimming, so " 12,000 " parses as 12000 and "1,2,3" as 123.
 */
#include "desk/ledger_amount.h"

#include <string>

#include "core/src/text.h"

namespace pomi {

std::optional<std::int64_t> parse_ledger_amount(std::string_view typed) {
    std::string digits;
    for (const char c : trim(typed))
        if (c != ',') digits.push_back(c);
    return parse_int64_strict(digits);
}

}  // namespace pomi
