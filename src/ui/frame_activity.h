#pragma once
// Whether the user did anything at all in the current toolkit frame.
namespace pomi {

// Whether this frame brought any input at all: pointer movement, a click,
// a key, typed text or scrolling.
bool frame_has_input();

}  // namespace pomi
