#pragma once
// The pages of the administration screen.
#include <cstdint>
#include <optional>
#include <string_view>

namespace pomi {

enum class AdminTab : std::uint8_t {
    StoresFees,
    LocationsReasons,
    RecordsBackup,
    Printer,
    Password,
    CorrectionLog,
    Accounts,  // master only
    Purge,     // master only
    Update,
};

// Tab label; the password page is named for the master when `master` is set.
const char* admin_tab_label(AdminTab tab, bool master);
// Pages offered only to the master.
bool admin_tab_master_only(AdminTab tab);
// The page a test script names: stores, places, backup, printer, password,
// log, accounts, purge or update.
std::optional<AdminTab> admin_tab_by_name(std::string_view name);

}  // namespace pomi
