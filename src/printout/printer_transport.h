#pragma once
// Delivery of a finished ESC/POS stream to the receipt printer.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/src/result.h"
#include "platform/serial_port.h"

namespace pomi {

// Where printouts go: a serial port ("COM1" in any case, or a character device under
// /dev/ such as /dev/ttyUSB0) at `baud`, or else the name of a spooler printer.
struct PrinterTarget {
    std::string port = "COM1";
    std::uint32_t baud = 9600;
};

// Time a serial write may take before it gives up (5 s plus 10 ms per byte).
using WriteDeadline = platform::SerialDeadline;

// Sends the stream unchanged; opens, writes and closes on every call. The error texts
// name the port as typed (without the blanks around it).
Status send_to_printer(const PrinterTarget& target, std::string_view bytes, WriteDeadline deadline = {});

}  // namespace pomi
