#pragma once
// Delivery of a finished ESC/POS stream to the receipt printer.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/src/result.h"
#include "platform/serial_port.h"
#include "platform/write_deadline.h"
#include "printout/printer_target.h"

namespace pomi {

// Time one job may take before it gives up, on a serial port and at the spooler
// alike (5 s plus 10 ms per byte).
using WriteDeadline = platform::WriteDeadline;

// Sends the stream unchanged; opens, writes and closes on every call. The error texts
// name the port as typed (without the blanks around it). A spooler that does not
// answer within the deadline fails the job like one that refused it.
Status send_to_printer(const PrinterTarget& target, std::string_view bytes, WriteDeadline deadline = {});

// The text of a failed serial job on the port `name` at `baud`.
std::string serial_failure_text(const std::string& name, std::uint32_t baud, platform::SerialError error);

}  // namespace pomi
