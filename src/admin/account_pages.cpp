// The password page (an administrator's own or the master's) and the
// master's accounts page.
#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "admin/account_admin.h"
#include "admin/admin_pages.h"
#include "admin/admin_state.h"
#include "admin/page_card.h"
#include "admin/password_change.h"
#include "app/app.h"
#include "app/online_services.h"

namespace pomi {
namespace {

constexpr ImGuiInputTextFlags kMasked = ImGuiInputTextFlags_Password;
constexpr float kRowHeight = 38.0f;
constexpr float kResetWidth = 150.0f;
constexpr float kDeleteWidth = 90.0f;

void own_password_form(App& app, PasswordForm& form, const ThemePalette& p) {
    if (admin_state(app).session.must_change) bold_text(initial_password_notice(admin_state(app).initial_password), 17.0f, p[Slot::bad]);
    text_field("new_password", form.new_password, 300.0f, kMasked, "새 비밀번호(4자 이상)");
    text_field("new_password_again", form.new_password_again, 300.0f, kMasked, "한 번 더");
    if (themed_button(app.ui.theme, "바꾸기", true, 160.0f, 46.0f)) {
        queue_admin_work(app, [](AdminState& state, Store& store) {
            return change_own_password(state.session, state.forms.password, store);
        });
    }
}

void master_password_form(App& app, PasswordForm& form, const ThemePalette& p) {
    bold_text("마스터 비밀번호 바꾸기", 18.0f);
    regular_text("마스터 비밀번호는 서버에만 있어요. 바꾸면 모든 현장 PC 에 바로 적용돼요. 8자 이상.", 14.0f,
                 p[Slot::weak_text]);
    text_field("master_current", form.master_current_password, 300.0f, kMasked, "지금 비밀번호");
    text_field("new_password", form.new_password, 300.0f, kMasked, "새 비밀번호(8자 이상)");
    text_field("new_password_again", form.new_password_again, 300.0f, kMasked, "한 번 더");
    if (themed_button(app.ui.theme, "서버에 바꾸기", true, 180.0f, 46.0f)) {
        queue_admin(app, [](App& a) {
            AdminState& state = admin_state(a);
            const MasterPasswordChange change = [&a](std::string_view current, std::string_view next) {
                return change_master_password(a, std::string(current), std::string(next));
            };
            return change_master_password(state.session, state.forms.password, a.store, change);
        });
    }
}

// Text centred on the height of the row's buttons, the row starting at `top`.
void row_text(float top, std::string_view text, float size, bool bold, std::optional<ImU32> color = std::nullopt) {
    ImGui::SetCursorPosY(top + std::max(0.0f, (kRowHeight - text_size(text, size, bold).y) / 2.0f));
    if (bold)
        bold_text(text, size, color);
    else
        regular_text(text, size, color);
}

// The name, its mark, and the two buttons at the right end of the row's first
// line. A name too long for the room left of the buttons wraps there, and a
// mark that does not fit beside the name goes under it: the buttons never
// leave their line.
void account_row(App& app, const AdminAccount& account, const ThemePalette& p) {
    constexpr const char* kMark = "(처음 비밀번호 — 바꾸기 전)";
    ImGui::PushID(account.name.c_str());
    const float top = ImGui::GetCursorPosY();
    const float left = ImGui::GetCursorPosX();
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float buttons = kResetWidth + spacing + kDeleteWidth;
    const float right = left + ImGui::GetContentRegionAvail().x;
    const float room = right - buttons - spacing - left;
    const bool name_fits = text_size(account.name, 18.0f, true).x <= room;
    if (name_fits) {
        row_text(top, account.name, 18.0f, true);
    } else {
        ImGui::SetCursorPosY(top);
        ImGui::PushTextWrapPos(left + room);
        bold_text(account.name, 18.0f);
        ImGui::PopTextWrapPos();
    }
    bool mark_below = !name_fits && account.must_change;
    if (account.must_change && name_fits) {
        ImGui::SameLine();
        mark_below = ImGui::GetCursorPosX() + text_size(kMark, 14.0f, false).x + spacing > right - buttons;
        if (!mark_below) row_text(top, kMark, 14.0f, false, p[Slot::bad]);
    }
    ImGui::SameLine();
    ImGui::SetCursorPos(ImVec2(std::max(ImGui::GetCursorPosX(), right - buttons), top));
    const std::string name = account.name;
    if (themed_button(app.ui.theme, "비밀번호 초기화", false, kResetWidth, kRowHeight)) {
        queue_admin(app, [name](App& a) { return reset_admin_password(admin_state(a).session, a.store, name); });
    }
    ImGui::SameLine();
    if (themed_button(app.ui.theme, "지우기", false, kDeleteWidth, kRowHeight)) {
        queue_admin(app, [name](App& a) { return delete_admin_account(admin_state(a).session, a.store, name); });
    }
    if (mark_below) {
        ImGui::SetCursorPosX(left);
        regular_text(kMark, 14.0f, p[Slot::bad]);
    }
    ImGui::PopID();
    card_rule(p);
}

}  // namespace

void password_page(App& app, const ThemePalette& p) {
    AdminState& state = admin_state(app);
    Frame card(page_card(p));
    if (state.session.master)
        master_password_form(app, state.forms.password, p);
    else
        own_password_form(app, state.forms.password, p);
}

void accounts_page(App& app, const ThemePalette& p) {
    AdminState& state = admin_state(app);
    Frame card(page_card(p));
    bold_text("관리자 계정", 18.0f);
    ImGui::PushTextWrapPos(0.0f);
    regular_text(accounts_note(state.initial_password), 14.0f, p[Slot::weak_text]);
    ImGui::PopTextWrapPos();
    for (const AdminAccount& account : state.accounts) account_row(app, account, p);
    text_field("new_account", state.forms.new_account, 200.0f, 0, "새 관리자 아이디");
    ImGui::SameLine();
    if (themed_button(app.ui.theme, add_account_label(state.initial_password), true, 0.0f, 38.0f)) {
        queue_admin(app, [](App& a) {
            AdminState& s = admin_state(a);
            return add_admin_account(s.session, s.forms.new_account, a.store);
        });
    }
}

}  // namespace pomi
