#pragma once
// Whether making a window taller would move what it shows.

namespace pomi {

// True when the top-level window `root_name`, or a window inside it (a
// table's scrolling body), was scrolled in the last frame so near its end
// that laying it out `growth` points taller would pull its contents down: the
// toolkit keeps a scrolled window from showing room past its end. False for
// a window not drawn in the last frame.
bool growing_moves_contents(const char* root_name, float growth);

}  // namespace pomi
