/*
 * Builds the accounts page texts around the configured initial password and carries out the
 * master's three account operations. Each operation first asks master_refusal and returns that
 * reply when one is given. Otherwise it passes the store's Status to status_reply together with a
 * success message that names the account.
 */
#include "admin/account_admin.h"

#include "store/store.h"

namespace pomi {

std::string accounts_note(std::string_view initial_password) {
    return "관리자는 요금 정책·설정을 고쳐요. 비밀번호를 잊으면 '초기화'로 " + std::string(initial_password) +
           " 으로 되돌려요(첫 로그인 때 바꾸게).";
}

std::string add_account_label(std::string_view initial_password) {
    return "추가(처음 비밀번호 " + std::string(initial_password) + ")";
}

AdminReply delete_admin_account(const AdminSession& session, Store& store, const std::string& name) {
    if (auto refused = master_refusal(session)) return *refused;
    return status_reply(store.delete_account(name), "'" + name + "' 계정을 지웠어요");
}

AdminReply reset_admin_password(const AdminSession& session, Store& store, const std::string& name) {
    if (auto refused = master_refusal(session)) return *refused;
    return status_reply(store.reset_password(name),
                        "'" + name + "' 비밀번호를 " + store.initial_password() + " 으로 되돌렸어요");
}

AdminReply add_admin_account(const AdminSession& session, std::string& new_account, Store& store) {
    if (auto refused = master_refusal(session)) return *refused;
    const Status added = store.add_account(new_account);
    AdminReply reply = status_reply(added, "'" + new_account + "' 관리자를 만들었어요");
    // The typed name is cleared only when the store accepted it, so a refused name stays in the
    // field to be corrected.
    if (added) new_account.clear();
    return reply;
}

}  // namespace pomi
