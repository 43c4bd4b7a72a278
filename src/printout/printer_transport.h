#pragma once
// Delivery of a finished ESC/POS stream to the receipt printer.
#include <string_view>

#include "core/src/result.h"
#include "platform/serial_port.h"
#include "printout/printer_target.h"

namespace pomi {

// Time a serial write may take before it gives up (5 s plus 10 ms per byte).
using WriteDeadline = platform::SerialDeadline;

// Sends the stream unchanged; opens, writes and closes on every call. The error texts
// name the port as typed (without the blanks around it).
Status send_to_printer(const PrinterTarget& target, std::string_view bytes, WriteDeadline deadline = {});

}  // namespace pomi
