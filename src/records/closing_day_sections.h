#pragma once
// The day view's own cards: whether the day is closed, with its closing,
// print and CSV buttons and the line that says its money changed since; and
// the cars the security office still has to settle with those it settled.
#include <optional>
#include <string>
#include <vector>

#include "app/action_sink.h"
#include "store/park.h"
#include "store/reports.h"
#include "ui/theme_palette.h"

namespace pomi {

class App;

void day_closing_section(const App& app, ActionSink& actions, const std::optional<ClosingInfo>& closing, const std::vector<StoreSummary>& stores,
                         const std::string& day, const ThemePalette& p);

// Drawn (followed by the gap to the next card) only when the day has a car
// waiting for the security office or a corrected one.
void handover_report(const App& app, ActionSink& actions, const std::string& day, const std::vector<Park>& corrected, const ThemePalette& p);

}  // namespace pomi
