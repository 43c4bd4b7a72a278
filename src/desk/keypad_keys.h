#pragma once
// The on-screen keys of the keypad panel and the hint line under its number box.
#include <imgui.h>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "app/action_sink.h"

namespace pomi {

// The colours of the keypad's keys.
struct KeyColors {
    ImU32 control;
    ImU32 border;
    ImU32 text;
    ImU32 weak_text;
};

// The hint text in regular 15 in `color`, centred in the panel.
void keypad_frame(std::string_view hint, ImU32 color);

// Three keys side by side, 8 apart, each `key_width` x `key_height`; a click
// pushes the key's action.
void keypad_keys(const std::array<const char*, 3>& labels, const KeyColors& colors,
                 float key_width, float key_height, ActionSink& actions);

// The action of a key: "←" Backspace, "지움" Clear, a digit Digit.
std::optional<Action> key_action(std::string_view label);

}  // namespace pomi
