#pragma once
// The bare window the memory benchmark holds the program against: SDL, an
// OpenGL 3.3 window as large as the program's (the display's usable bounds)
// and ImGui with its own font, drawing one line of text each frame. The same
// source builds the Linux benchmark's bare window and, for the Windows
// program under Wine, bench_bare_window.exe.
#include <functional>

namespace bench {

// The frames after which the later size is taken.
inline constexpr int kMemoryFrames = 2000;

// Opens the window and draws frames; `shown(frame)` runs once each frame is
// on the screen (frames counted from 1) and ends the drawing by returning
// false, as closing the window does. False when the window did not open.
bool run_bare_window(const std::function<bool(int)>& shown);

}  // namespace bench
