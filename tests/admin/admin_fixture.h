#pragma once
// A real store in a temp folder with the administration forms and sessions
// of the three kinds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "admin/admin_forms.h"
#include "admin/admin_session.h"
#include "tests/store/store_fixture.h"

namespace pomi {

// Readable failure messages.
inline void PrintTo(const AdminReply& r, std::ostream* os) {
    *os << "{";
    if (r.toast) *os << (r.toast->error ? "error \"" : "info \"") << r.toast->text << "\"";
    if (r.refresh_lists) *os << " refresh";
    if (r.start_master_login) *os << " master login";
    if (r.request_backup) *os << " backup";
    if (r.print) *os << " print";
    if (r.start_update_check) *os << " update check";
    *os << "}";
}

}  // namespace pomi

namespace pomi::test {

// 1,000,000 ms: the instant the fixture's sessions start at.
inline constexpr Instant kStart = 1'000'000;

inline AdminSession administrator_session(std::string user = "admin") {
    return AdminSession{.admin = true, .master = false, .must_change = false, .user = std::move(user),
                        .admin_tab = AdminTab::StoresFees, .admin_activity = kStart, .master_since = std::nullopt};
}

inline AdminSession master_session() {
    return AdminSession{.admin = true, .master = true, .must_change = false, .user = "master",
                        .admin_tab = AdminTab::Accounts, .admin_activity = kStart, .master_since = kStart};
}

inline AdminReply info(std::string text) { return info_reply(std::move(text)); }
inline AdminReply error(std::string text) { return error_reply(std::move(text)); }

class AdminTest : public StoreTest {
protected:
    std::int64_t audits() { return count("SELECT count(*) FROM audit"); }
    // The newest audit row of the fixture's day.
    AuditLogRow last_audit() {
        auto rows = s().audit_log("2026-11-22", "2026-11-22");
        return rows.empty() ? AuditLogRow{} : rows.front();
    }
    // Makes every later write of `table` fail with "refused".
    void refuse_writes(const std::string& table) {
        exec("CREATE TRIGGER refuse_" + table + " BEFORE INSERT ON " + table +
             " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }

    AdminForms forms;
    AdminSession admin = administrator_session();
    AdminSession master = master_session();
};

}  // namespace pomi::test
