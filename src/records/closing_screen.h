#pragma once
// The closing screen: the period header, then the report of the period, which
// the per-frame update loaded before drawing.
#include "app/action_sink.h"

namespace pomi {

class App;

void closing_screen(const App& app, ActionSink& actions);

// The header row: the day, week and month chips, "◀", the period's title,
// "▶" and "오늘", which push Action::ShowClosing.
void closing_header(const App& app, ActionSink& actions);

}  // namespace pomi
