#pragma once
// The printer page: port, speed, entry tickets and the shop texts, and a test
// page printed from the fields as typed.
#include <string>

#include "admin/admin_reply.h"
#include "admin/admin_session.h"

namespace pomi {

class Store;

inline constexpr const char* kTestPrintSent = "보냈어요 — 종이가 나왔는지 보세요";

struct PrinterForm {
    std::string port;
    std::string baud;
    std::string head;
    std::string foot;  // several lines, never trimmed
    bool print_ticket = false;

    bool operator==(const PrinterForm&) const = default;
};

// "저장": the speed must read as a number; then the five settings and their
// audit row together, or nothing.
AdminReply save_printer_settings(const AdminSession& session, const PrinterForm& form, Store& store);
// "시험 인쇄": the test page of the typed shop texts, rendered for the worker,
// to the typed port at the typed speed (9600 when it is not a number).
AdminReply test_print(const AdminSession& session, const PrinterForm& form);

}  // namespace pomi
