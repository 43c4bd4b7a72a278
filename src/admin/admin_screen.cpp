/*
 * Draws the administration screen each frame from a read-only App. While the session is locked, or
 * its idle lock is already due, it shows a centred login card; otherwise it shows a tab column
 * beside a child region that holds the shown page. Drawing changes no session state: every click
 * becomes an Action::AdminCommand pushed to the ActionSink. The pages get one AdminPage that
 * bundles the app, the admin state, the forms, the sink and the palette. Both the column and the
 * page take the current tab from shown_tab, so they always agree.
 */
#include "admin/admin_screen.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "admin/admin_login.h"
#include "admin/admin_pages.h"
#include "admin/admin_state.h"
#include "app/app.h"
#include "core/src/clock.h"
#include "ui/fonts.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

constexpr float kLoginWidth = 420.0f;
constexpr float kTabColumnWidth = 200.0f;

void admin_login_frame(const App& app, AdminForms& forms, ActionSink& actions, const ThemePalette& p) {
    LoginForm& login = forms.login;
    add_space(60.0f);
    const float outer = kLoginWidth + 28.0f;
    // Centres the card. outer is the login width plus 28, so with 1000 available the indent is
    // (1000 − 448) / 2 = 276; a region narrower than 448 clamps the indent to 0.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (ImGui::GetContentRegionAvail().x - outer) / 2));
    Frame frame(card_style(p));
    bold_text("관리자", 26.0f);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kLoginWidth);
    regular_text(login_hint(admin_state(app).initial_password), 15.0f, p[Slot::weak_text]);
    ImGui::PopTextWrapPos();
    add_space(10.0f);
    ImGui::PushFont(font(20.0f));
    text_field("login_id", login.id, kLoginWidth, 0, "아이디");
    // The password field returns true on Enter, so pressing Enter pushes the same LogIn command as
    // clicking the button.
    const bool enter = text_field("login_password", login.password, kLoginWidth,
                                  ImGuiInputTextFlags_Password | ImGuiInputTextFlags_EnterReturnsTrue, "비밀번호");
    report_widget("login_password", ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    ImGui::PopFont();
    add_space(10.0f);
    if (themed_button(app.ui.theme, "들어가기", true, kLoginWidth, 54.0f) || enter)
        actions.push(Action::AdminCommand{AdminOp::LogIn});
}

void admin_tab_bar(const AdminPage& page) {
    const AdminSession& session = page.state.session;
    const ThemePalette& p = page.p;
    const AdminTab current = shown_tab(session);
    regular_text(session.master ? "마스터" : "관리자 · " + session.user, 14.0f, p[Slot::weak_text]);
    for (AdminTab tab : offered_tabs(session)) {
        ButtonLook look;
        // Only the current tab gets the control fill; the other tabs keep the look's default fill.
        if (tab == current) look.fill = p[Slot::control];
        look.text = p[Slot::text];
        look.rounding = 9.0f;
        look.text_size = 17.0f;
        look.min_size = ImVec2(190.0f, 46.0f);
        const bool clickable = tab_clickable(session, tab);
        ImGui::BeginDisabled(!clickable);
        // A disabled tab still draws. The clickable test after the button also guards the click,
        // so a tab held back by must_change never sends ChooseTab.
        if (painted_button(admin_tab_label(tab, session.master), look) && clickable)
            page.command(AdminOp::ChooseTab, static_cast<std::int64_t>(tab));
        ImGui::EndDisabled();
    }
    add_space(20.0f);
    if (themed_button(page.theme(), "잠그기", false, 190.0f, 44.0f)) page.command(AdminOp::Lock);
}

void admin_tab_page(const AdminPage& page) {
    switch (shown_tab(page.state.session)) {
        case AdminTab::StoresFees: stores_page(page); break;
        case AdminTab::LocationsReasons: places_page(page); break;
        case AdminTab::RecordsBackup: backup_page(page); break;
        case AdminTab::Printer: printer_page(page); break;
        case AdminTab::Password: password_page(page); break;
        case AdminTab::CorrectionLog: log_page(page); break;
        case AdminTab::Accounts: accounts_page(page); break;
        case AdminTab::Purge: purge_page(page); break;
        case AdminTab::Update: update_page(page); break;
    }
}

void admin_tabs_frame(const AdminPage& page) {
    ImGui::BeginGroup();
    ImGui::PushItemWidth(kTabColumnWidth);
    admin_tab_bar(page);
    ImGui::PopItemWidth();
    ImGui::EndGroup();
    ImGui::SameLine(0.0f, 6.0f);
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine(0.0f, 6.0f);
    // A size of 0,0 fills the rest of the window beside the tab column, and the chosen page draws
    // inside this child.
    ImGui::BeginChild("admin_page", ImVec2(0.0f, 0.0f), false);
    admin_tab_page(page);
    ImGui::EndChild();
}

}  // namespace

int AdminPage::theme() const { return app.ui.theme; }

void admin_screen(const App& app, AdminForms& forms, ActionSink& actions) {
    const ThemePalette& p = theme_palette(app.ui.theme);
    const AdminState& state = admin_state(app);
    // A lock that is due draws as locked before the next frame's tick says so.
    if (!state.session.admin || idle_lock_due(state.session, clock::mono_millis())) {
        admin_login_frame(app, forms, actions, p);
        return;
    }
    admin_tabs_frame(AdminPage{app, state, forms, actions, p});
}

}  // namespace pomi
