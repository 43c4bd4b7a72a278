#include "app/theme_choice.h"

#include <imgui.h>

#include "app/app.h"
#include "app/settings_read.h"
#include "ui/theme.h"

namespace pomi {

void apply_set_theme(App& app, int index) {
    if (index < 0 || index >= kThemeCount) index = 0;
    app.ui.theme = index;
    // The theme stays for this session even when it cannot be kept for the next.
    (void)app.store.set_setting("theme", theme_code(index));
    install_current_theme(app);
}

void install_current_theme(const App& app) {
    if (ImGui::GetCurrentContext() == nullptr) return;
    apply_theme(ImGui::GetStyle(), theme_palette(app.ui.theme));
}

}  // namespace pomi
