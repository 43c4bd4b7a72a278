#pragma once
// Where and how fast to print: the settings `port` and `baud`.
#include <cstdint>
#include <string>

namespace pomi {

struct PrinterTarget {
    std::string port = "COM1";
    std::uint32_t baud = 9600;

    bool operator==(const PrinterTarget&) const = default;
};

}  // namespace pomi
