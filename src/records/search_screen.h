#pragma once
// The search screen: the filter area in a card, then the hint until a search
// ran, or the totals line and the results.
#include "app/action_sink.h"
#include "records/search_form.h"

namespace pomi {

class App;

void search_screen(const App& app, SearchForm& form, ActionSink& actions);

}  // namespace pomi
