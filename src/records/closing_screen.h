#pragma once
// The closing screen: the period header, then the report of the period, which
// the per-frame update loaded before drawing.
namespace pomi {

class App;

void closing_screen(App& app);

// The header row: the day, week and month chips, "◀", the period's title,
// "▶" and "오늘". Writes the closing date and period back at once.
void closing_header(App& app);

}  // namespace pomi
