#pragma once
// The pages of the unlocked administration screen. Each draws from the admin
// state and queues its buttons' work with queue_admin.
namespace pomi {

class App;
struct ThemePalette;

void stores_page(App& app, const ThemePalette& p);
void places_page(App& app, const ThemePalette& p);
void backup_page(App& app, const ThemePalette& p);
void printer_page(App& app, const ThemePalette& p);
void password_page(App& app, const ThemePalette& p);
void log_page(App& app, const ThemePalette& p);
void accounts_page(App& app, const ThemePalette& p);
void purge_page(App& app, const ThemePalette& p);
void update_page(App& app, const ThemePalette& p);

}  // namespace pomi
