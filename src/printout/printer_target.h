#pragma once
// Where and how fast to print: the settings `port` and `baud`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pomi {

// A serial port ("COM1" in any case, or a character device under /dev/ such as
// /dev/ttyUSB0) at `baud`, or else the name of a spooler printer.
struct PrinterTarget {
    std::string port = "COM1";
    std::uint32_t baud = 9600;

    bool operator==(const PrinterTarget&) const = default;
};

// The setting `baud` read strictly: an optional "+", then ASCII digits only
// (no blanks), at most 4294967295; nothing otherwise.
std::optional<std::uint32_t> baud_from_text(std::string_view text);

}  // namespace pomi
