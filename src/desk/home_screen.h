#pragma once
// The home screen in the central panel: the summary cards, their caption and
// the table of the parked cars the cards' filter keeps.
#include "app/action_sink.h"

namespace pomi {

class App;

void home_screen(const App& app, ActionSink& actions);

}  // namespace pomi
