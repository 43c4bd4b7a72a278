#include "app/script_commands.h"

#include "app/app.h"
#include "app/script.h"
#include "core/src/clock.h"

namespace pomi {
namespace {

Screen tab_screen(std::string_view name) {
    if (name == "close") return Screen::Closing;
    if (name == "search") return Screen::Search;
    if (name == "admin") return Screen::Admin;
    return Screen::Home;
}

int theme_of(std::string_view code) {
    if (code == "A") return 2;
    if (code == "C") return 1;
    return 0;
}

void login(App& app, std::string_view password) {
    app.forms.login_password = std::string(password);
    Result<bool> must_change = app.store.login("admin", password);
    if (must_change) {
        app.session.admin = true;
        app.session.master = false;  // an administrator login ends a master session, as the form does
        app.session.user = "admin";
        app.session.must_change = *must_change;
        app.session.admin_activity = clock::mono_millis();
        app.reload_admin_data();
        if (*must_change) app.session.admin_tab = AdminTab::Password;
    }
    app.ui.screen = Screen::Admin;
}

}  // namespace

void run_script_step(App& app, FrameContext& frame, std::string_view step) {
    const auto [command, argument] = parse_step(step);
    if (command == "key") {
        if (std::optional<Key> key = key_from_name(argument)) app.input.inject_key(*key);
    } else if (command == "tab") {
        app.ui.screen = tab_screen(argument);
    } else if (command == "type") {
        app.input.inject_text(argument);
    } else if (command == "wait") {
        app.script.wait = wait_frames(argument);
    } else if (command == "shot") {
        // A name that would leave the shots folder is not used.
        if (is_safe_shot_name(argument)) {
            app.script.pending_shot = std::string(argument);
            frame.send(WindowCommand::Screenshot);
        }
    } else if (command == "quit") {
        frame.send(WindowCommand::Close);
    } else if (command == "theme") {
        app.actions.push_back(Action::SetTheme{theme_of(argument)});
    } else if (command == "login") {
        login(app, argument);
    } else if (command == "search") {
        app.search.typed_from = today_text();
        app.search.typed_to = today_text();
        app.ui.screen = Screen::Search;
        if (app.hooks.run_search) app.hooks.run_search(app);
    } else if (command == "record") {
        if (!app.search.results.empty() && app.hooks.open_record_detail) {
            app.ui.dialog = app.hooks.open_record_detail(app, app.search.results.front().id);
        }
    } else if (command == "closeday") {
        app.ui.dialog = CloseDayDialog{today_text()};
    } else if (command == "handover") {
        if (!app.lists.handover.empty()) app.actions.push_back(Action::OpenCorrection{app.lists.handover.front().id});
    } else if (command == "adminpage") {
        app.session.admin_tab = AdminTab::StoresFees;
        app.session.must_change = false;
    } else if (command == "updatecheck") {
        app.start_update_check();
    } else if (command == "applyupdate") {
        app.actions.push_back(Action::ApplyUpdate{});
    }
}

}  // namespace pomi
