#pragma once
// Every text and editor of the administration pages: filled from the store
// at each login, otherwise holding what was typed.
#include <string>

#include "admin/backup_settings.h"
#include "admin/correction_log.h"
#include "admin/password_change.h"
#include "admin/place_lists.h"
#include "admin/printer_settings.h"
#include "admin/record_purge.h"
#include "admin/store_editor.h"

namespace pomi {

class Store;

struct LoginForm {
    std::string id = "admin";  // never cleared
    std::string password;      // emptied by every attempt

    bool operator==(const LoginForm&) const = default;
};

struct AdminForms {
    LoginForm login;
    StoreEditor store;
    PlaceLists places;
    BackupForm backup;  // its retention text is also the purge page's
    PrinterForm printer;
    PasswordForm password;
    LogPeriod log;
    std::string new_account;
    PurgeForm purge;
};

// After a login: the first store of all (hidden ones too) or a new one into
// the editor, the shown locations and reasons, and the setting texts with
// their defaults. The login, password, log, account and purge texts stay.
void load_admin_forms(AdminForms& forms, Store& store);

}  // namespace pomi
