#pragma once
// The contents of the window's four panels. The per-frame update makes the
// panel frames (place, fill, border, margins) and calls these inside them.
namespace pomi {

class App;

void top_panel(App& app);
void banner_panel(App& app);
void keypad_panel(App& app);
void central_panel(App& app);

}  // namespace pomi
