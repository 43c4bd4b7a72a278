#pragma once
// The password page: an administrator's own password in the local database,
// or the master password on the server.
#include <functional>
#include <string>
#include <string_view>

#include "admin/admin_reply.h"
#include "admin/admin_session.h"
#include "core/src/result.h"

namespace pomi {

class Store;

// Never filled from the store; emptied by a successful change.
struct PasswordForm {
    std::string new_password;
    std::string new_password_again;
    std::string master_current_password;

    bool operator==(const PasswordForm&) const = default;
};

// The server call that changes the master password: (current, new) -> done or the error text.
using MasterPasswordChange = std::function<Status(std::string_view current, std::string_view next)>;

// The notice above the administrator's form while the initial password is in use.
std::string initial_password_notice(std::string_view initial_password);

// "바꾸기": an unlocked administrator (must_change allowed) sets a new password;
// success lifts must_change and opens the stores page.
AdminReply change_own_password(AdminSession& session, PasswordForm& form, Store& store);
// "서버에 바꾸기": the master changes the master password through `change`;
// success writes the audit row and opens the accounts page.
AdminReply change_master_password(AdminSession& session, PasswordForm& form, Store& store,
                                  const MasterPasswordChange& change);

}  // namespace pomi
