#pragma once
// The report sections of the closing screen as a column of cards: in the day
// view the day-closing card, the per-store table, the hand-over card and the
// discount and hourly cards; in the week and month views the per-store table,
// the daily (and monthly weekday) tables and the same two cards. Draws from
// the loaded report and the cached lists only.
#include <string>

#include "app/action_sink.h"
#include "core/src/calendar.h"
#include "records/period_report.h"
#include "ui/theme_palette.h"
#include "ui/widgets.h"

namespace pomi {

class App;

void closing_report_panel(const App& app, ActionSink& actions, const PeriodReport& report, const std::string& first_day,
                          ClosingPeriod period);

// The framed card style of the closing screen, as wide as the column.
FrameStyle closing_card_style(const ThemePalette& palette);
// The space between two cards of the column.
void closing_card_gap();

}  // namespace pomi
