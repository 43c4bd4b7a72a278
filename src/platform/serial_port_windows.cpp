#include "platform/serial_port.h"

#include <windows.h>

#include "platform/unique_handle.h"
#include "platform/wide_text.h"

namespace pomi::platform {
namespace {

DWORD clamp_millis(std::chrono::milliseconds ms) {
    const auto count = ms.count();
    if (count <= 0) return 0;
    return count >= MAXDWORD ? MAXDWORD - 1 : static_cast<DWORD>(count);
}

}  // namespace

std::string com_port_device(std::string_view upper_name) {
    const std::optional<unsigned> number = com_port_number(upper_name);
    return number ? "\\\\.\\COM" + std::to_string(*number) : std::string();
}

std::expected<void, SerialError> write_serial(const std::string& device, std::uint32_t baud,
                                              std::string_view bytes, WriteDeadline deadline) {
    if (device.empty() || baud == 0) return std::unexpected(device.empty() ? SerialError::Open : SerialError::SetSpeed);
    // Read and write: the line settings cannot be read or set through a port opened for writing only.
    UniqueHandle port(CreateFileW(wide_text(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!port.valid() || GetFileType(port.get()) != FILE_TYPE_CHAR) return std::unexpected(SerialError::Open);

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port.get(), &dcb)) return std::unexpected(SerialError::ReadSettings);
    dcb.BaudRate = baud;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    // DTR and RTS raised while the port is open; a line that cannot be raised is no error.
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    if (!SetCommState(port.get(), &dcb)) return std::unexpected(SerialError::SetSpeed);
    DCB now{};
    now.DCBlength = sizeof now;
    if (!GetCommState(port.get(), &now) || now.BaudRate != baud) return std::unexpected(SerialError::SetSpeed);

    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;  // a read (none is made) would return at once
    timeouts.WriteTotalTimeoutConstant = clamp_millis(deadline.base);
    timeouts.WriteTotalTimeoutMultiplier = clamp_millis(deadline.per_byte);
    if (!SetCommTimeouts(port.get(), &timeouts)) return std::unexpected(SerialError::SetTimeouts);

    while (!bytes.empty()) {
        const DWORD part = bytes.size() > (1u << 20) ? (1u << 20) : static_cast<DWORD>(bytes.size());
        DWORD wrote = 0;
        // A write that reaches its time-out returns with fewer bytes written.
        if (!WriteFile(port.get(), bytes.data(), part, &wrote, nullptr) || wrote == 0) {
            PurgeComm(port.get(), PURGE_TXABORT | PURGE_TXCLEAR);  // so the close does not wait for a stuck printer
            return std::unexpected(SerialError::Write);
        }
        bytes.remove_prefix(wrote);
    }
    return {};
}

}  // namespace pomi::platform
