#pragma once
// The administration feature's own state: the texts and editors of its pages
// and the page shown.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "admin/admin_tabs.h"
#include "admin/location_rows.h"
#include "app/app.h"
#include "core/src/fee.h"
#include "store/audit.h"

namespace pomi {

// The correction log of the admin page, keyed "{from}|{to}|{generation}".
struct LogCache {
    std::string key;
    std::vector<AuditLogRow> rows;
};

// Texts and editors of the administration pages, filled at every login by
// reload_admin_data and otherwise holding what was typed.
struct Forms {
    std::string login_id = "admin";
    std::string login_password;
    std::optional<std::int64_t> edit_store_id;
    FeePolicy edit_policy{.name = {}, .base_min = 60, .base_fee = 0, .unit_min = 10,
                          .unit_fee = 0, .grace_min = 3, .free_min = 0, .base_always = false,
                          .discounts = {}};
    std::uint32_t edit_color = 0x2563C9;
    std::string test_minutes = "64";
    std::vector<LocationRow> location_rows;
    std::vector<std::string> reason_rows;
    std::string keep_days_text;
    std::string backup_dir2_text;
    std::string port_text;
    std::string baud_text;
    std::string head_text;
    std::string foot_text;
    bool print_ticket = false;
    std::string new_password;
    std::string new_password_again;
    std::string master_current_password;
    std::string log_from;  // correction-log period, today at start
    std::string log_to;
    std::optional<LogCache> log_cache;
    std::string new_account;
    std::string purge_from;
    std::string purge_to;
    std::string purge_word;
    bool purge_include_parked = false;
};

struct AdminState {
    Forms forms;
    AdminTab tab = AdminTab::StoresFees;  // the page shown while unlocked
};

inline AdminState& admin_state(App& app) { return app.feature<AdminState>(); }

// Fills the administration forms from the store and the settings.
void reload_admin_data(App& app);
// Loads a store into the fee-policy editor, or the new-store defaults.
void edit_store(App& app, std::optional<StoreRow> row);

}  // namespace pomi
