#pragma once
// The home screen in the central panel: the summary cards, their caption and
// the table of the parked cars the cards' filter keeps.
namespace pomi {

class App;

void home_screen(App& app);

}  // namespace pomi
