#pragma once
// Writing a byte stream to a serial device (termios; on Windows the COM port API).
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/write_deadline.h"

namespace pomi::platform {

// How a serial write failed.
enum class SerialError {
    Open,          // missing, busy, no access, or not a character device
    ReadSettings,  // the line settings cannot be read (not a terminal)
    SetSpeed,      // the speed or the line settings were refused
    SetTimeouts,   // the port's write time-out was refused (Windows)
    Write,         // the write failed or did not finish before the deadline
};

// The number n of a port name "COMn" (already upper-cased): 1 to 9999 without a
// leading zero; nothing otherwise.
std::optional<unsigned> com_port_number(std::string_view upper_name);

// The device of a port name "COMn" (already upper-cased): POSIX /dev/ttyS{n-1},
// Windows \\.\COMn. Empty when the name holds no port number (then nothing can be
// opened).
std::string com_port_device(std::string_view upper_name);

// Opens `device` (POSIX for writing, Windows for reading and writing, as the line
// settings need), sets raw mode 8N1 at `baud` without flow control, raises DTR and
// RTS (where the device allows), writes every byte and waits until they have left
// the port, all before the deadline; the device is always closed again. (Windows:
// the deadline is the port's write time-out, `base` plus `per_byte` for each byte.)
std::expected<void, SerialError> write_serial(const std::string& device, std::uint32_t baud,
                                              std::string_view bytes, WriteDeadline deadline = {});

}  // namespace pomi::platform
