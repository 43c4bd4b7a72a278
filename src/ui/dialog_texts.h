#pragma once
// Where a dialog's texts stood in this frame, so that what floats over the
// dialog (the toasts) can keep clear of what it says as well as of its controls.
#include <imgui.h>
#include <imgui_internal.h>

#include <vector>

namespace pomi {

// Records a text item laid out at `rect` in the current window, the part of
// it the window shows; kept only inside a modal dialog, the one place
// anything floats over.
void note_dialog_text(const ImRect& rect);

// The rectangles of the texts laid out in this frame inside the window `root`
// and its child windows.
std::vector<ImRect> texts_in(const ImGuiWindow* root);

}  // namespace pomi
