#pragma once
// The four panels of the window: the top bar, the banner line (while there is
// something to warn about), the keypad panel at the right and the central
// panel with the current screen, over the toast strip. Drawn anew every frame
// from the App.
#include <imgui.h>
#include <imgui_internal.h>

namespace pomi {

class App;

inline constexpr float kKeypadPanelWidth = 440.0f;
inline constexpr float kTopBarRowHeight = 64.0f;

// Makes the four panels with their frames and draws their contents, in the
// order top, banner, keypad, central: the banner is the shell's own, the
// others are what the features registered (Panel::TopBar, Panel::Keypad and
// the screen of App.ui.screen). Called by App::update once per frame inside
// the toolkit's frame.
void draw_panels(App& app);

// The name of the central panel's window, which holds the current screen.
inline constexpr const char* kCentralPanelName = "##central_panel";

// The toast strip: the band along the bottom edge under the central panel,
// left of the keypad panel, where no screen lays out a control. The toasts
// stand there. It takes its room while App.ui.toast_strip_kept holds (a toast
// stands, or giving the room back would move a list); otherwise it has no
// height and the screen reaches the window's bottom edge.
ImRect toast_strip(const App& app);

}  // namespace pomi
