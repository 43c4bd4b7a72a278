#include "ui/dialog_texts.h"

#include <utility>

namespace pomi {
namespace {

struct Texts {
    ImGuiContext* context = nullptr;
    int frame = -1;
    std::vector<std::pair<ImGuiID, ImRect>> rects;  // by the root window's id
};

// The texts of the current frame of the current context.
Texts& current() {
    static Texts texts;
    const int frame = ImGui::GetFrameCount();
    if (texts.context != ImGui::GetCurrentContext() || texts.frame != frame) {
        texts.context = ImGui::GetCurrentContext();
        texts.frame = frame;
        texts.rects.clear();
    }
    return texts;
}

}  // namespace

void note_dialog_text(const ImRect& rect) {
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiWindow* root = window->RootWindow;
    if ((root->Flags & ImGuiWindowFlags_Modal) == 0) return;
    // Only the part in view: a line scrolled out of its list is not there to be read.
    ImRect shown = rect;
    shown.ClipWithFull(window->ClipRect);
    if (shown.GetWidth() <= 0.0f || shown.GetHeight() <= 0.0f) return;
    current().rects.emplace_back(root->ID, shown);
}

std::vector<ImRect> texts_in(const ImGuiWindow* root) {
    std::vector<ImRect> rects;
    if (root == nullptr) return rects;
    for (const auto& [id, rect] : current().rects)
        if (id == root->ID) rects.push_back(rect);
    return rects;
}

}  // namespace pomi
