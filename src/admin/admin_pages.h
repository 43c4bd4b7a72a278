#pragma once
// The pages of the unlocked administration screen. Each draws from the App
// and the admin state it may only read; its text fields and check-boxes edit
// the forms, and its buttons push Action::AdminCommand.
#include <cstdint>
#include <string>

#include "admin/admin_forms.h"
#include "app/action_sink.h"

namespace pomi {

class App;
struct AdminState;
struct ThemePalette;

struct AdminPage {
    const App& app;
    const AdminState& state;
    AdminForms& forms;  // the edit buffers
    ActionSink& actions;
    const ThemePalette& p;

    int theme() const;
    void command(Action::AdminCommand::Op op, std::int64_t index = 0, std::string name = {}) const {
        actions.push(Action::AdminCommand{op, index, std::move(name)});
    }
};

using AdminOp = Action::AdminCommand::Op;

void stores_page(const AdminPage& page);
void places_page(const AdminPage& page);
void backup_page(const AdminPage& page);
void printer_page(const AdminPage& page);
void password_page(const AdminPage& page);
void log_page(const AdminPage& page);
void accounts_page(const AdminPage& page);
void purge_page(const AdminPage& page);
void update_page(const AdminPage& page);

}  // namespace pomi
