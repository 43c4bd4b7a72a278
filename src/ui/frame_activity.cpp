/*
 * Tells whether the current ImGui frame brought any input, by scanning the IO state ImGui filled
 * in for this frame.
 */
#include "ui/frame_activity.h"

#include <imgui.h>

namespace pomi {

bool frame_has_input() {
    const ImGuiIO& io = ImGui::GetIO();
    if (io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f) return true;
    if (io.MouseWheel != 0.0f || io.MouseWheelH != 0.0f) return true;
    if (!io.InputQueueCharacters.empty()) return true;
    for (bool clicked : io.MouseClicked)
        if (clicked) return true;
    for (bool released : io.MouseReleased)
        if (released) return true;
    // A duration of exactly zero marks a key that went down in this frame; keys held longer have a
    // positive duration.
    for (float held : io.KeysDownDuration)
        if (held == 0.0f) return true;
    return false;
}

}  // namespace pomi
