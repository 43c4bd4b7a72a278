/*
 * Handles the two password changes of the administration: an unlocked, non-master administrator's
 * own password through the store, and the master password through a server call passed in. Each
 * checks the session and that both new-password fields match before changing anything. Only a
 * successful change empties the form and switches the session to another page.
 */
#include "admin/password_change.h"

#include "store/store.h"

namespace pomi {

std::string initial_password_notice(std::string_view initial_password) {
    return "처음 비밀번호(" + std::string(initial_password) + ")를 먼저 바꿔야 다른 칸을 쓸 수 있어요";
}

AdminReply change_own_password(AdminSession& session, PasswordForm& form, Store& store) {
    // The master's session is refused here, because its password goes through
    // change_master_password.
    if (!session.admin || session.master) return error_reply("관리자 계정으로 들어와야 바꿀 수 있어요");
    if (form.new_password != form.new_password_again) return error_reply("두 칸이 달라요");
    if (Status changed = store.change_password(session.user, form.new_password); !changed)
        return error_reply(changed.error().text());
    session.must_change = false;
    session.admin_tab = AdminTab::StoresFees;
    form.new_password.clear();
    form.new_password_again.clear();
    return info_reply("비밀번호를 바꿨어요");
}

AdminReply change_master_password(AdminSession& session, PasswordForm& form, Store& store,
                                  const MasterPasswordChange& change) {
    if (auto refused = master_refusal(session)) return *refused;
    if (form.new_password != form.new_password_again) return error_reply("새 비밀번호 두 칸이 달라요");
    // An empty function object means there is no server to call.
    if (!change) return error_reply("서버에 연결이 안 돼요");
    if (Status changed = change(form.master_current_password, form.new_password); !changed)
        return error_reply(changed.error().text());
    form.master_current_password.clear();
    form.new_password.clear();
    form.new_password_again.clear();
    store.audit(kWhoMaster, "마스터 비밀번호 변경", std::nullopt, "", "", "");
    session.admin_tab = AdminTab::Accounts;
    return info_reply("마스터 비밀번호를 바꿨어요");
}

}  // namespace pomi
