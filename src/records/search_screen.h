#pragma once
// The search screen: the filter area in a card, then the hint until a search
// ran, or the totals line and the results.
namespace pomi {

class App;

void search_screen(App& app);

}  // namespace pomi
