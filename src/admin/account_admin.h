#pragma once
// The master's accounts page: administrator accounts added, put back on the
// initial password and deleted, each through the store with its audit row.
#include <string>
#include <string_view>

#include "admin/admin_reply.h"
#include "admin/admin_session.h"

namespace pomi {

class Store;

// The note under the heading, naming the initial password of the setting.
std::string accounts_note(std::string_view initial_password);
// The add button: "추가(처음 비밀번호 {})".
std::string add_account_label(std::string_view initial_password);

AdminReply delete_admin_account(const AdminSession& session, Store& store, const std::string& name);
AdminReply reset_admin_password(const AdminSession& session, Store& store, const std::string& name);
// Adds the account typed in `new_account` (trimmed by the store); emptied on success.
AdminReply add_admin_account(const AdminSession& session, std::string& new_account, Store& store);

}  // namespace pomi
