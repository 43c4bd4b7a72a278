/*
 * Maps each AdminTab value to its tab label, its master-only flag and its script name.
 */
#include "admin/admin_tab.h"

namespace pomi {

const char* admin_tab_label(AdminTab tab, bool master) {
    switch (tab) {
        case AdminTab::StoresFees: return "매장·요금";
        case AdminTab::LocationsReasons: return "위치·사유";
        case AdminTab::RecordsBackup: return "기록·백업";
        case AdminTab::Printer: return "프린터";
        // The password tab is the only label that depends on master.
        case AdminTab::Password: return master ? "마스터 비밀번호" : "비밀번호";
        case AdminTab::CorrectionLog: return "정정 기록 보기";
        case AdminTab::Accounts: return "관리자 계정";
        case AdminTab::Purge: return "기록 지우기";
        case AdminTab::Update: return "업데이트";
    }
    // Reached only for a value outside the enumerators, for example a cast from a wrong number,
    // and the label is then empty.
    return "";
}

bool admin_tab_master_only(AdminTab tab) {
    return tab == AdminTab::Accounts || tab == AdminTab::Purge;
}

}  // namespace pomi

namespace pomi {

// A linear search over the nine names. Matching is exact and case-sensitive, so "Stores" or "
// stores" finds no tab.
std::optional<AdminTab> admin_tab_by_name(std::string_view name) {
    constexpr struct {
        std::string_view name;
        AdminTab tab;
    } kNames[] = {
        {"stores", AdminTab::StoresFees},   {"places", AdminTab::LocationsReasons},
        {"backup", AdminTab::RecordsBackup}, {"printer", AdminTab::Printer},
        {"password", AdminTab::Password},   {"log", AdminTab::CorrectionLog},
        {"accounts", AdminTab::Accounts},   {"purge", AdminTab::Purge},
        {"update", AdminTab::Update},
    };
    for (const auto& entry : kNames)
        if (entry.name == name) return entry.tab;
    return std::nullopt;
}

}  // namespace pomi
