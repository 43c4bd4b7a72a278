#include "ui/scroll_guard.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace pomi {

bool growing_moves_contents(const char* root_name, float growth) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    ImGuiWindow* root = ImGui::FindWindowByName(root_name);
    if (context == nullptr || root == nullptr) return false;
    for (const ImGuiWindow* window : context->Windows) {
        if (window->RootWindow != root || !window->WasActive) continue;
        // Taller by `growth`, the window can scroll `growth` less far.
        if (window->Scroll.y > 0.0f && window->Scroll.y > window->ScrollMax.y - growth) return true;
    }
    return false;
}

}  // namespace pomi
