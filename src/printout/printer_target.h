#pragma once
// Where and how fast to print: the settings `port` and `baud`.
#include <cstdint>
#include <string>

namespace pomi {

// A serial port ("COM1" in any case, or a character device under /dev/ such as
// /dev/ttyUSB0) at `baud`, or else the name of a spooler printer.
struct PrinterTarget {
    std::string port = "COM1";
    std::uint32_t baud = 9600;

    bool operator==(const PrinterTarget&) const = default;
};

}  // namespace pomi
