/*
 * Chooses how to deliver a printer stream from the trimmed port setting. A name starting with
 * "COM" in any letter case goes to the serial writer through the platform's COM device path. A
 * name starting with "/dev/" is opened as given, and any other name goes to the spooler as a
 * printer name. Each failure becomes a refused Status whose text names the port as trimmed.
 */
#include "printout/printer_transport.h"

#include "core/src/text.h"
#include "platform/serial_port.h"
#include "platform/spooler.h"

namespace pomi {

namespace {

// Only ASCII a to z change, so the bytes of multibyte UTF-8 characters stay as they are.
std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

Status send_serial(const std::string& name, const std::string& device, std::uint32_t baud,
                   std::string_view bytes, WriteDeadline deadline) {
    const auto sent = platform::write_serial(device, baud, bytes, deadline);
    if (sent) return ok();
    return refuse(serial_failure_text(name, baud, sent.error()));
}

Status send_spooled(const std::string& name, std::string_view bytes, WriteDeadline deadline) {
    const auto sent = platform::spool_raw(name, "포미 주차", bytes, deadline);
    if (sent) return ok();
    // Only a missing printer gets its own text; every other spooler error gets the general failure
    // text.
    if (sent.error() == platform::SpoolError::NoPrinter)
        return refuse("윈도우 프린터 '" + name + "' 를 못 찾았어요");
    return refuse("'" + name + "' 로 인쇄 실패");
}

}  // namespace

std::string serial_failure_text(const std::string& name, std::uint32_t baud, platform::SerialError error) {
    switch (error) {
        case platform::SerialError::Open:
            return name + " 를 못 열었어요(프린터 선·전원, 다른 프로그램이 쓰는지 확인)";
        case platform::SerialError::ReadSettings:
            return name + " 설정을 못 읽었어요";
        case platform::SerialError::SetSpeed:
            return name + " 속도(" + std::to_string(baud) + ")를 못 맞췄어요";
        case platform::SerialError::SetTimeouts:
            return name + " 의 보내기 제한 시간(타임아웃)을 못 정했어요 — 포트 드라이버 확인";
        // Write has no case text of its own and reaches the text after the switch, as would any
        // value not listed.
        case platform::SerialError::Write:
            break;
    }
    return name + " 로 다 못 보냈어요 — 프린터 전원·종이 확인";
}

Status send_to_printer(const PrinterTarget& target, std::string_view bytes, WriteDeadline deadline) {
    const std::string name = trim(target.port);
    if (name.empty()) return refuse("프린터 포트가 비어 있어요(관리자 → 프린터)");
    const std::string upper = ascii_upper(name);
    // The upper-cased name picks the device while messages keep the name as typed. For example,
    // "com3" goes to platform::com_port_device("COM3") but errors say "com3".
    if (upper.starts_with("COM"))
        return send_serial(name, platform::com_port_device(upper), target.baud, bytes, deadline);
    if (name.starts_with("/dev/")) return send_serial(name, name, target.baud, bytes, deadline);
    return send_spooled(name, bytes, deadline);
}

}  // namespace pomi
