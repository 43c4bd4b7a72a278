/*
 * Draws the report card in the current theme's palette and leaves its cells to the panels'
 * store-table hook.
 */
#include "app/report_card.h"

#include "app/app.h"
#include "app/widgets.h"

namespace pomi {

void report_card(App& app, const std::vector<StoreSummary>& rows) {
    const ThemePalette& p = theme_palette(app.ui.theme);
    const auto& cells = app.hooks.panels.store_report_table;
    report_card(p, [&](ImU32 weak_text, ImU32 accent) {
        // With no hook set, no cells are drawn.
        if (cells) cells(weak_text, accent, rows, app);
    });
}

}  // namespace pomi
