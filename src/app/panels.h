#pragma once
// The four panels of the window: the top bar, the banner line (while there is
// something to warn about), the keypad panel at the right and the central
// panel with the current screen. Drawn anew every frame from the App.
#include <imgui.h>

namespace pomi {

class App;

inline constexpr float kKeypadPanelWidth = 440.0f;
inline constexpr float kTopBarRowHeight = 64.0f;

// Makes the four panels with their frames and draws their contents, in the
// order top, banner, keypad, central. Called by App::update once per frame
// inside the toolkit's frame.
void draw_panels(App& app);

// Contents of the panels, each drawn inside the panel frame draw_panels makes.
void top_panel(App& app);
void banner_panel(App& app);
void keypad_panel(App& app);
void central_panel(App& app);

// Whether this frame brought any input at all: pointer movement, a click,
// a key, typed text or scrolling.
bool frame_has_input();

}  // namespace pomi
