/*
 * Logs an administrator in against the local accounts, or starts and then applies a master login
 * through the server's answer. Both successful paths fill the session, reload the forms and pick
 * the opening tab.
 */
#include "admin/admin_login.h"

#include <utility>

#include "core/src/text.h"
#include "store/store.h"

namespace pomi {

std::string login_hint(std::string_view initial_password) {
    return "요금 정책은 관리자만 고쳐요. 처음은 admin / " + std::string(initial_password) +
           " · 마스터는 아이디 master(인터넷 필요)";
}

AdminReply attempt_login(AdminSession& session, AdminForms& forms, Store& store, bool master_login_running,
                         Instant now) {
    const std::string id = trim(forms.login.id);
    if (is_master_name(id)) {
        // A second press while the thread runs returns an empty reply and leaves the password in
        // its field.
        if (master_login_running) return {};
        AdminReply reply = info_reply(kMasterChecking);
        // std::exchange moves the password into the reply and empties the field in one step.
        reply.start_master_login = std::exchange(forms.login.password, {});
        return reply;
    }
    // On success the result says whether this account must still change its password.
    const Result<bool> must_change = store.login(id, forms.login.password);
    forms.login.password.clear();
    if (!must_change) return error_reply(must_change.error().text());
    session.admin = true;
    session.master = false;
    session.user = id;
    session.must_change = *must_change;
    session.admin_activity = now;
    load_admin_forms(forms, store);
    // An account still on its initial password opens on the password page.
    if (*must_change) session.admin_tab = AdminTab::Password;
    return {};
}

AdminReply apply_master_login(AdminSession& session, AdminForms& forms, Store& store, const Result<bool>& answer,
                              Instant now) {
    if (!answer) return error_reply(answer.error().text());
    const bool initial = *answer;
    session.admin = true;
    // A master is never marked must_change. Instead, an initial master password opens the Password
    // tab below.
    session.must_change = false;
    session.master = true;
    session.user = "master";
    session.master_since = now;
    session.admin_activity = now;
    load_admin_forms(forms, store);
    session.admin_tab = initial ? AdminTab::Password : AdminTab::Accounts;
    // The audit row is written only after a successful master answer.
    store.audit(kWhoMaster, "마스터 로그인(서버 확인)", std::nullopt, "", "", "");
    if (initial)
        return info_reply("마스터로 들어왔어요 — 처음 비밀번호(" + store.master_initial_password() + ")를 바꿔 주세요");
    return info_reply("마스터로 들어왔어요(30분)");
}

}  // namespace pomi
