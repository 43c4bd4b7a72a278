/*
 * Measures a text once, cut to its one-line bound, then draws it as a plain ImGui item from the
 * stored extent, so a redraw does no measuring. measured_fonts_changes reads a change counter from
 * the FontSet held in io.UserData, so a caller can tell when stored extents may be out of date and
 * measure again.
 */
#include "ui/measured_text.h"

#include <imgui_internal.h>

#include <algorithm>

#include "ui/bounded_text.h"
#include "ui/dialog_texts.h"
#include "ui/fonts.h"
#include "ui/widgets.h"

namespace pomi {

MeasuredText measure_text(std::string text, float size, bool bold) {
    if (exceeds_bound(text)) text = bounded_text(text);
    // Without a context (a report read before any window) there is nothing to measure in.
    const ImVec2 extent = ImGui::GetCurrentContext() != nullptr ? text_size(text, size, bold) : ImVec2();
    return MeasuredText{std::move(text), size, bold, extent};
}

// With no context, or no FontSet in io.UserData, the count is 0.
std::uint64_t measured_fonts_changes() {
    if (ImGui::GetCurrentContext() == nullptr) return 0;
    const auto* set = static_cast<const FontSet*>(ImGui::GetIO().UserData);
    return set == nullptr ? 0 : set->changes();
}

void measured_text_item(const MeasuredText& t, std::optional<ImU32> color) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    // The toolkit's own text item rounds the width up to whole points.
    const ImVec2 box(IM_FLOOR(t.extent.x + 0.99999f), t.extent.y);
    // Adding the line's text baseline offset places the text as ImGui's own text items do beside
    // framed widgets.
    const ImVec2 at(window->DC.CursorPos.x, window->DC.CursorPos.y + window->DC.CurrLineTextBaseOffset);
    const ImRect bb(at, at + box);
    ImGui::ItemSize(box, 0.0f);
    // An empty text still takes its space in the layout but draws nothing.
    if (!ImGui::ItemAdd(bb, 0) || t.text.empty()) return;
    note_dialog_text(bb);
    ImFont* face = font(t.size, t.bold);
    const ImU32 col = color ? ImGui::GetColorU32(*color) : ImGui::GetColorU32(ImGuiCol_Text);
    window->DrawList->AddText(face, face->FontSize, bb.Min, col, t.text.data(), t.text.data() + t.text.size());
}

void measured_text_box(const MeasuredText& t, std::optional<ImU32> color, float height) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    // The text is centred in the taller box: a height of 30 with extent.y 20 starts it 5 below the
    // top.
    const ImVec2 box(t.extent.x, std::max(height, t.extent.y));
    const ImRect bb(window->DC.CursorPos, window->DC.CursorPos + box);
    ImGui::ItemSize(box);
    if (!ImGui::ItemAdd(bb, 0)) return;
    note_dialog_text(bb);
    ImFont* face = font(t.size, t.bold);
    const ImU32 col = color ? *color : ImGui::GetColorU32(ImGuiCol_Text);
    window->DrawList->AddText(face, face->FontSize, ImVec2(bb.Min.x, bb.Min.y + (box.y - t.extent.y) * 0.5f), col,
                              t.text.data(), t.text.data() + t.text.size());
}

}  // namespace pomi
