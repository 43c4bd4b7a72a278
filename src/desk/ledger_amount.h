#pragma once
// The amount typed from the security office's ledger for a handed-over car.
#include <cstdint>
#include <optional>
#include <string_view>

namespace pomi {

// White space around the text and every "," inside it are dropped; the rest
// must be a decimal signed 64-bit integer (an optional "+" or "-", then ASCII
// digits only). Nothing for anything else: empty, a lone sign, a blank inside,
// other characters, or a value out of range.
std::optional<std::int64_t> parse_ledger_amount(std::string_view typed);

}  // namespace pomi
