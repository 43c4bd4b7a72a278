#pragma once
// The administration feature's own state: the session, the texts and editors
// of its pages, and what the shown page reads from the store.
#include <filesystem>
#include <string>
#include <optional>
#include <vector>

#include "admin/admin_forms.h"
#include "admin/admin_reply.h"
#include "admin/admin_session.h"
#include "app/app.h"
#include "store/accounts.h"
#include "store/reports.h"

namespace pomi {

// What the shown page's figures were read for: they are read again only when
// any of it changes.
struct AdminPageKey {
    std::optional<DataStamp> stamp;  // App::data_stamp; nothing: unknown, read every frame
    std::uint64_t generation = 0;    // the lists' refresh count
    bool admin = false;
    AdminTab tab = AdminTab::StoresFees;
    bool operator==(const AdminPageKey&) const = default;
};

struct AdminState {
    AdminSession session;
    AdminForms forms;
    bool screen_was_shown = false;  // the administration screen was shown in the last frame
    // Read by the update step for the page shown, when the data changed.
    std::optional<AdminPageKey> loaded;
    std::vector<AdminAccount> accounts;
    std::optional<DbStats> stats;
    std::string initial_password;      // the setting, for the texts that name it
    std::filesystem::path data_dir;    // the store's folder, named by the backup page
};

inline AdminState& admin_state(App& app) { return app.feature<AdminState>(); }
inline const AdminState& admin_state(const App& app) { return app.feature<AdminState>(); }
// The administration screen's edit buffers: its forms.
inline AdminForms& admin_edits(App& app) { return admin_state(app).forms; }

}  // namespace pomi
