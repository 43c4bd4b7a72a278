/*
 * Parses COMn by hand with at most four digits and no leading zero: COM1 gives 1, while COM0,
 * COM01 and COM10000 give nothing.
 */
#include "platform/serial_port.h"

namespace pomi::platform {

std::optional<unsigned> com_port_number(std::string_view upper_name) {
    if (!upper_name.starts_with("COM")) return std::nullopt;
    const std::string_view digits = upper_name.substr(3);
    if (digits.empty() || digits.size() > 4 || digits[0] == '0') return std::nullopt;
    unsigned number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    return number;
}

}  // namespace pomi::platform
