/*
 * Lets a layout ask, before making a top-level window taller, whether that would shift what its
 * scrolled windows show, and where their scroll bars lie. During a frame, note_whole_rows stores a
 * list's WholeRows and room in its window's StateStorage. In the next frame,
 * growing_moves_contents reads them back through growth_of, so such a list counts only the height
 * WholeRows::height would add, and it compares that with each window's scroll from the last frame.
 * WholeRows::height is the one rule used both for laying the list out and for this estimate.
 */
#include "ui/scroll_guard.h"

#include <algorithm>

#include "ui/widgets.h"

namespace pomi {
namespace {

// Where a list's own window keeps how it was laid out.
const ImGuiID kNotedFrame = ImHashStr("pomi/whole_rows/frame");
const ImGuiID kHeader = ImHashStr("pomi/whole_rows/header");
const ImGuiID kRow = ImHashStr("pomi/whole_rows/row");
const ImGuiID kCount = ImHashStr("pomi/whole_rows/count");
const ImGuiID kLeastRows = ImHashStr("pomi/whole_rows/least_rows");
const ImGuiID kLeastHeight = ImHashStr("pomi/whole_rows/least_height");
const ImGuiID kRoom = ImHashStr("pomi/whole_rows/room");

// How much taller `window` grows when its root is laid out `growth` taller.
float growth_of(const ImGuiWindow* window, float growth) {
    const ImGuiStorage& noted = window->StateStorage;
    // Rows noted in a frame other than the window's last active one may no longer describe it, so
    // the plain growth is used instead.
    if (noted.GetInt(kNotedFrame, -1) != window->LastFrameActive) return growth;
    const WholeRows rows{.header = noted.GetFloat(kHeader),
                         .row = noted.GetFloat(kRow),
                         .count = static_cast<std::size_t>(noted.GetInt(kCount)),
                         .least_rows = noted.GetInt(kLeastRows),
                         .least_height = noted.GetFloat(kLeastHeight)};
    const float room = noted.GetFloat(kRoom);
    // Both heights come from the same rule, so a list whose rows all fit at `room` already gives 0
    // here, whatever the growth.
    return rows.height(room + growth) - rows.height(room);
}

}  // namespace

float WholeRows::height(float room) const {
    const float all = header + row * static_cast<float>(count);
    if (all <= room) return all;
    return std::max(std::min(least_height, room), whole_rows_height(header, row, count, room, least_rows));
}

void note_whole_rows(const WholeRows& rows, float room) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGuiStorage& noted = window->StateStorage;
    noted.SetInt(kNotedFrame, ImGui::GetFrameCount());
    noted.SetFloat(kHeader, rows.header);
    noted.SetFloat(kRow, rows.row);
    noted.SetInt(kCount, static_cast<int>(rows.count));
    noted.SetInt(kLeastRows, rows.least_rows);
    noted.SetFloat(kLeastHeight, rows.least_height);
    noted.SetFloat(kRoom, room);
}

bool growing_moves_contents(const char* root_name, float growth) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    ImGuiWindow* root = ImGui::FindWindowByName(root_name);
    if (context == nullptr || root == nullptr) return false;
    for (const ImGuiWindow* window : context->Windows) {
        if (window->RootWindow != root || !window->WasActive) continue;
        // Taller by its growth, the window can scroll that much less far.
        const float grows = growth_of(window, growth);
        // Example: ScrollMax.y 300, Scroll.y 290, grows 20. The new limit of 280 falls under the
        // scroll, so the toolkit pulls the view back 10 points. A window at its top never counts.
        if (grows > 0.0f && window->Scroll.y > 0.0f && window->Scroll.y > window->ScrollMax.y - grows) return true;
    }
    return false;
}

std::vector<ImRect> scroll_bars_in(const ImGuiWindow* root) {
    std::vector<ImRect> bars;
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || root == nullptr) return bars;
    for (ImGuiWindow* window : context->Windows) {
        if (window->RootWindow != root || !window->Active || !window->ScrollbarY) continue;
        ImRect bar = ImGui::GetWindowScrollbarRect(window, ImGuiAxis_Y);
        // Only the part of the bar the window shows on screen is kept; a bar clipped to no area is
        // skipped.
        bar.ClipWithFull(window->OuterRectClipped);
        if (bar.GetWidth() > 0.0f && bar.GetHeight() > 0.0f) bars.push_back(bar);
    }
    return bars;
}

}  // namespace pomi
