/*
 * Draws the per-store card with the current theme's palette, passing that palette's weak-text and
 * accent colours to the given cell filler.
 */
#include "records/report_card.h"

#include "app/app.h"
#include "ui/widgets.h"

namespace pomi {

void report_card(App& app, const std::vector<StoreSummary>& rows, StoreReportCells cells) {
    const ThemePalette& p = theme_palette(app.ui.theme);
    report_card(p, [&](ImU32 weak_text, ImU32 accent) { cells(weak_text, accent, rows, app); });
}

}  // namespace pomi
