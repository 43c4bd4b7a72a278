#pragma once
// Whether making a window taller would move what it shows.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstddef>
#include <vector>

namespace pomi {

// A scrolling list laid out in whole rows under a header row: how tall it is
// for the room it is given.
struct WholeRows {
    float header = 0.0f;
    float row = 0.0f;
    std::size_t count = 0;
    int least_rows = 0;         // shown even where the room is less
    float least_height = 0.0f;  // taken where the room allows, unless all rows take less

    // All the rows where they fit; else the whole rows that fit `room` (at
    // least `least_rows`), so that no row shows cut by the list's edge, but
    // never under `least_height` where the room has that much: in less room
    // the list takes all of it, and whatever holds it keeps its edge.
    float height(float room) const;
};

// Notes, inside the list's scrolling window (just after the table began),
// that it was laid out by `rows` in `room` points: given more room it grows
// by whole rows, not by the room it is given.
void note_whole_rows(const WholeRows& rows, float room);

// True when the top-level window `root_name`, or a window inside it (a
// table's scrolling body), was scrolled in the last frame so near its end
// that laying the root out `growth` points taller would pull its contents
// down: the toolkit keeps a scrolled window from showing room past its end.
// A list noted with note_whole_rows counts with the growth its rows really
// take (none, one row or more); other windows with `growth`. False for a
// window not drawn in the last frame.
bool growing_moves_contents(const char* root_name, float growth);

// The vertical scroll bars of the window `root` and of the windows inside
// it, as drawn in this frame: places a toast must leave clear.
std::vector<ImRect> scroll_bars_in(const ImGuiWindow* root);

}  // namespace pomi
