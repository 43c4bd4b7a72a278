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

namespace pomi {
namespace {

// Every password field in these forms is masked.
constexpr ImGuiInputTextFlags kMasked = ImGuiInputTextFlags_Password;
// The buttons are drawn this tall, and row_text centres text on this height, so the two stay
// aligned.
constexpr float kRowHeight = 38.0f;
// These two widths are used both when the buttons are drawn and when the room left for the name is
// computed, so they must agree.
constexpr float kResetWidth = 150.0f;
constexpr float kDeleteWidth = 90.0f;

void own_password_form(const AdminPage& page, PasswordForm& form) {
    const ThemePalette& p = page.p;
    // The initial-password notice is shown only while the session still has to change its
    // password.
    if (page.state.session.must_change) bold_text(initial_password_notice(page.state.initial_password), 17.0f, p[Slot::bad]);
    text_field("new_password", form.new_password, 300.0f, kMasked, "새 비밀번호(4자 이상)");
    text_field("new_password_again", form.new_password_again, 300.0f, kMasked, "한 번 더");
    if (themed_button(page.theme(), "바꾸기", true, 160.0f, 46.0f)) page.command(AdminOp::ChangeOwnPassword);
}

void master_password_form(const AdminPage& page, PasswordForm& form) {
    const ThemePalette& p = page.p;
    bold_text("마스터 비밀번호 바꾸기", 18.0f);
    regular_text("마스터 비밀번호는 서버에만 있어요. 바꾸면 모든 현장 PC 에 바로 적용돼요. 8자 이상.", 14.0f,
                 p[Slot::weak_text]);
    text_field("master_current", form.master_current_password, 300.0f, kMasked, "지금 비밀번호");
    text_field("new_password", form.new_password, 300.0f, kMasked, "새 비밀번호(8자 이상)");
    text_field("new_password_again", form.new_password_again, 300.0f, kMasked, "한 번 더");
    if (themed_button(page.theme(), "서버에 바꾸기", true, 180.0f, 46.0f)) page.command(AdminOp::ChangeMasterPassword);
}

// Text centred on the height of the row's buttons, the row starting at `top`.
void row_text(float top, std::string_view text, float size, bool bold, std::optional<ImU32> color = std::nullopt) {
    // Centres text in the row: text 20 high starts at top + 9. The max(0) keeps text taller than
    // the row from starting above `top`.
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
void account_row(const AdminPage& page, const AdminAccount& account) {
    const ThemePalette& p = page.p;
    constexpr const char* kMark = "(처음 비밀번호 — 바꾸기 전)";
    // Scoping ImGui ids by account name gives each row's buttons distinct ids even though their
    // labels repeat. It is matched by the PopID at the end.
    ImGui::PushID(account.name.c_str());
    const float top = ImGui::GetCursorPosY();
    const float left = ImGui::GetCursorPosX();
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float buttons = kResetWidth + spacing + kDeleteWidth;
    const float right = left + ImGui::GetContentRegionAvail().x;
    // Example: 600 available and spacing 8 make buttons = 150 + 8 + 90 = 248 and room = 600 - 248
    // - 8 = 344.
    const float room = right - buttons - spacing - left;
    const bool name_fits = text_size(account.name, 18.0f, true).x <= room;
    if (name_fits) {
        row_text(top, account.name, 18.0f, true);
    } else {
        ImGui::SetCursorPosY(top);
        // The wrap position is absolute (left + room), so a long name breaks before reaching the
        // buttons.
        ImGui::PushTextWrapPos(left + room);
        bold_text(account.name, 18.0f);
        ImGui::PopTextWrapPos();
    }
    // A wrapped name always sends the mark below. When the name fits, the mark's place is decided
    // just after.
    bool mark_below = !name_fits && account.must_change;
    if (account.must_change && name_fits) {
        ImGui::SameLine();
        // After SameLine, the mark stays beside the name only if its end plus one spacing lies
        // left of where the buttons start.
        mark_below = ImGui::GetCursorPosX() + text_size(kMark, 14.0f, false).x + spacing > right - buttons;
        if (!mark_below) row_text(top, kMark, 14.0f, false, p[Slot::bad]);
    }
    ImGui::SameLine();
    // Y returns to `top` so the buttons sit on the row's first line even after a wrapped name. The
    // max keeps them from overlapping a cursor that is already past their usual start.
    ImGui::SetCursorPos(ImVec2(std::max(ImGui::GetCursorPosX(), right - buttons), top));
    if (themed_button(page.theme(), "비밀번호 초기화", false, kResetWidth, kRowHeight))
        page.command(AdminOp::ResetPassword, 0, account.name);
    ImGui::SameLine();
    if (themed_button(page.theme(), "지우기", false, kDeleteWidth, kRowHeight))
        page.command(AdminOp::DeleteAccount, 0, account.name);
    // Drawn after the buttons, so the mark lands on the next line at the row's left edge.
    if (mark_below) {
        ImGui::SetCursorPosX(left);
        regular_text(kMark, 14.0f, p[Slot::bad]);
    }
    ImGui::PopID();
    card_rule(p);
}

}  // namespace

void password_page(const AdminPage& page) {
    Frame card(page_card(page.p));
    // A master gets the server-side form; every other administrator changes their own password.
    if (page.state.session.master)
        master_password_form(page, page.forms.password);
    else
        own_password_form(page, page.forms.password);
}

void accounts_page(const AdminPage& page) {
    const ThemePalette& p = page.p;
    const AdminState& state = page.state;
    Frame card(page_card(p));
    bold_text("관리자 계정", 18.0f);
    // A wrap position of 0 wraps at the window's content edge, so the note breaks to the card
    // width.
    ImGui::PushTextWrapPos(0.0f);
    regular_text(accounts_note(state.initial_password), 14.0f, p[Slot::weak_text]);
    ImGui::PopTextWrapPos();
    for (const AdminAccount& account : state.accounts) account_row(page, account);
    // Flags 0: an unmasked plain field for the new id.
    text_field("new_account", page.forms.new_account, 200.0f, 0, "새 관리자 아이디");
    ImGui::SameLine();
    // Height 38 equals kRowHeight, so the add button matches the row buttons.
    if (themed_button(page.theme(), add_account_label(state.initial_password), true, 0.0f, 38.0f))
        page.command(AdminOp::AddAccount);
}

}  // namespace pomi
