#pragma once
// The keypad panel at the right of the window, and its pieces that can be
// checked without drawing.
#include <array>

#include <string>
#include <string_view>

#include "app/action_sink.h"

namespace pomi {

class App;

// The panel's inside: the number box, the hint, the keys, the confirm key
// and, while cars wait for the security office, the reminder that opens
// their list.
void keypad_panel(const App& app, ActionSink& actions);

// The four places of the number box: the typed number right-aligned with
// "0" in the empty places on the left. `typed` is how many places hold typed
// digits (the rest are drawn dim).
struct KeypadDisplay {
    std::array<char, 4> places{'0', '0', '0', '0'};
    int typed = 0;
};
KeypadDisplay keypad_display(std::string_view number);

// The rows of on-screen keys, top to bottom.
inline constexpr std::array<std::array<const char*, 3>, 4> kKeypadRows = {{
    {"7", "8", "9"},
    {"4", "5", "6"},
    {"1", "2", "3"},
    {"지움", "0", "←"},
}};

// "보안실 처리 기다림 {}대 — 입력"
std::string handover_reminder_text(std::size_t cars);

// The heights of the keypad's parts in a panel `available_height` high, of
// which its other parts take `fixed_height`: a key 78, less when the panel is
// too short for the whole keypad (never below 48); then, still short, the
// number box (132) and the confirm key (84) give way alike, down to 96 and 60.
struct KeypadHeights {
    float box = 0.0f;
    float key = 0.0f;
    float confirm = 0.0f;
};
KeypadHeights keypad_heights(float available_height, float fixed_height);

}  // namespace pomi
