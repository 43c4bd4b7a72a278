#pragma once
// The screen in the central panel, the administration pages and the closing
// screen's period.
#include <cstdint>

namespace pomi {

enum class Screen : std::uint8_t { Home, Search, Closing, Admin };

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

enum class ClosingPeriod : std::uint8_t { Day = 0, Week = 1, Month = 2 };

}  // namespace pomi
