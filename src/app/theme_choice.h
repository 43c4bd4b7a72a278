#pragma once
// Choosing a colour theme: the theme in force, the stored setting and the
// toolkit's visuals. The choice writes no audit row.
namespace pomi {

class App;

// Takes theme `index` (0 "B", 1 "C", 2 "A"; anything else counts as 0),
// saves its code as the setting "theme" and installs its visuals.
void apply_set_theme(App& app, int index);

// Installs the visuals of the App's current theme, when a toolkit context exists.
void install_current_theme(const App& app);

}  // namespace pomi
