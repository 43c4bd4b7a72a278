#pragma once
// The framed per-store table of the closing screen.
#include <imgui.h>

#include <vector>

#include "store/reports.h"

namespace pomi {

class App;

// Fills the cells of the per-store grid with the theme's weak_text and accent colours.
using StoreReportCells = void (*)(ImU32 weak_text, ImU32 accent, const std::vector<StoreSummary>& rows,
                                  App& app);

// A card holding the striped 10-column grid whose cells `cells` fills.
void report_card(App& app, const std::vector<StoreSummary>& rows, StoreReportCells cells);

}  // namespace pomi
