#pragma once
// Logging in to the administration screen: an administrator against the
// local accounts, the master through the server's answer.
#include <string>
#include <string_view>

#include "admin/admin_forms.h"
#include "admin/admin_reply.h"
#include "admin/admin_session.h"
#include "core/src/result.h"

namespace pomi {

class Store;

inline constexpr const char* kMasterChecking = "서버에서 마스터 확인하는 중…";

// The hint of the login card, naming the initial password of the setting.
std::string login_hint(std::string_view initial_password);

// "들어가기" (or Enter in the password field). The master id (trimmed, any
// ASCII case) hands the password to a new master-login thread unless one
// runs; any other id is checked against the accounts. Every attempt that
// reaches a check empties the password field.
AdminReply attempt_login(AdminSession& session, AdminForms& forms, Store& store, bool master_login_running,
                         Instant now);

// The master-login thread's answer: whether the master password is still the
// initial one, or the error text. Applied whatever the screen shows.
AdminReply apply_master_login(AdminSession& session, AdminForms& forms, Store& store, const Result<bool>& answer,
                              Instant now);

}  // namespace pomi
