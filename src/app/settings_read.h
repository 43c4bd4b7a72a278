#pragma once
// Settings and environment texts turned into working values; every reader
// falls back to its default instead of failing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pomi {

// Setting `baud` read by baud_from_text; 9600 when it is not a speed.
std::uint32_t parse_baud(std::string_view text);

// Setting `keep_days`: optional sign, then ASCII digits only, within 64 bits; else 365.
std::int64_t parse_keep_days(std::string_view text);

// Setting `theme`: exactly "A" is 2, exactly "C" is 1, anything else 0.
int theme_index_from_code(std::string_view code);
// The code stored for a theme index: 0 "B", 1 "C", 2 "A".
const char* theme_code(int index);

// Setting `print_ticket`: on only when exactly "1".
bool print_ticket_on(std::string_view text);

// The steps of a test script: the text cut at every '|', nothing trimmed,
// empty pieces kept. Nothing when the value is not valid UTF-8.
std::optional<std::vector<std::string>> split_script(std::string_view value);

// The steps of the environment variable POMI_SCRIPT (none when it is missing).
std::vector<std::string> script_steps_from_environment();

}  // namespace pomi
