#pragma once
// The warning box of start-up failures.
#include <string>

namespace pomi::platform {

// Shows a modal warning box with the caption "포미 주차" and one OK button, and
// returns when it is closed. Standard output and error are flushed first; when
// no box can be shown (no display), the text goes to standard error instead.
void show_warning_box(const std::string& text);

}  // namespace pomi::platform
