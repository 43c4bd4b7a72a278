#pragma once
// The day view's own cards: whether the day is closed, with its closing,
// print and CSV buttons and the line that says its money changed since; and
// the cars the security office still has to settle with those it settled.
#include <optional>
#include <string>
#include <vector>

#include "app/action_sink.h"
#include "records/closing_view.h"
#include "store/park.h"
#include "ui/theme_palette.h"

namespace pomi {

class App;

void day_closing_section(const App& app, ActionSink& actions, bool closed, const ClosingView& view,
                         const std::string& day, const ThemePalette& p);

// Drawn (followed by the gap to the next card) only when the day has a car
// waiting for the security office or a corrected one.
// `corrected_lines` are the lines of `corrected`.
void handover_report(const App& app, ActionSink& actions, const std::string& day, const std::vector<Park>& corrected,
                     const std::vector<std::string>& corrected_lines, const ThemePalette& p);

}  // namespace pomi
