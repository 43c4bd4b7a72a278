#pragma once
// The framed per-store table of the closing screen.
#include <vector>

#include "store/reports.h"

namespace pomi {

class App;

// A card holding the striped 10-column grid whose cells the records screen's
// per-store table fills (through the panels' hook).
void report_card(App& app, const std::vector<StoreSummary>& rows);

}  // namespace pomi
