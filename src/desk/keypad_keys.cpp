/*
 * Draws the keypad's keys as painted buttons and turns a clicked label into an action through
 * key_action. A digit key is told apart from the others by its label alone: a single ASCII digit.
 */
#include "desk/keypad_keys.h"

#include <algorithm>

#include "ui/widgets.h"

namespace pomi {
namespace {

bool is_digit_label(std::string_view label) {
    // Multi-byte labels such as "←" fail the size check, so only single ASCII digits count.
    return label.size() == 1 && label[0] >= '0' && label[0] <= '9';
}

}  // namespace

std::optional<Action> key_action(std::string_view label) {
    if (label == "←") return Action::Backspace{};
    if (label == "지움") return Action::Clear{};
    if (is_digit_label(label)) return Action::Digit{label[0]};
    // A click on any other label pushes nothing.
    return std::nullopt;
}

void keypad_frame(std::string_view hint, ImU32 color) {
    const float width = text_size(hint, 15.0f, false).x;
    const float avail = ImGui::GetContentRegionAvail().x;
    // The max keeps a hint wider than the panel at the left edge instead of shifting it further
    // left.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (avail - width) * 0.5f));
    regular_text(hint, 15.0f, color);
}

void keypad_keys(const std::array<const char*, 3>& labels, const KeyColors& colors,
                 float key_width, float key_height, ActionSink& actions) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) ImGui::SameLine(0.0f, 8.0f);
        const std::string_view label = labels[i];
        const bool digit = is_digit_label(label);
        ButtonLook look;
        look.fill = colors.control;
        look.border = colors.border;
        // Digit keys are large and use the main text colour; 지움 and ← are smaller and weaker.
        look.text = digit ? colors.text : colors.weak_text;
        look.rounding = 12.0f;
        look.text_size = digit ? 34.0f : 19.0f;
        look.exact_size = ImVec2(key_width, key_height);
        if (painted_button(label, look)) {
            if (std::optional<Action> action = key_action(label)) actions.push(std::move(*action));
        }
    }
}

}  // namespace pomi
