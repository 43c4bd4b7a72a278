#pragma once
// The native window: SDL2 with an OpenGL 3.3 context (or, where the driver has
// none, SDL's own renderer), Dear ImGui drawn into it, and the frame loop that
// drives the program.
#include "ui/frame_context.h"
#include "ui/input.h"
#include "core/src/result.h"

#include <functional>
#include <string>

namespace pomi {

class FontSet;

struct WindowOptions {
    std::string title = "포미 주차";
    int width = 1600;
    int height = 900;
    // The least inner size; less where the display's work area cannot hold it
    // inside the window's frame (a 1280 x 720 screen, a taskbar).
    int min_width = 1280;
    int min_height = 720;
    bool maximised = true;
};

// The program as the runner sees it.
struct WindowClient {
    std::function<void(FrameContext&)> update;  // one frame
    InputLayer* input = nullptr;                // where each frame's keyboard input goes
    std::function<void()> presented;            // after each frame is on screen (optional)
};

// Made once the window, its renderer and the ImGui context (with the fonts
// installed) exist.
using WindowCreator = std::function<WindowClient()>;

// Opens the window and runs frames until it is closed (by the user or by
// WindowCommand::Close). Between frames it waits for input at most as long as
// the last frame asked (never more than 1 s); after input it draws three more
// frames at once, and after a frame that looked different from the one on
// screen one more, until the picture stands still: whatever an input
// changed is on the screen before the loop waits again. Nothing is stored between runs. The window draws with
// OpenGL 3.3 when a context of that version can be made, else with SDL's
// renderer (Direct3D on Windows; older OpenGL or software elsewhere). Fails
// with the errors of creating the window both ways, as SDL words them. The
// font set is built here, on other threads while the window opens. A client
// without an input layer gets one of the runner's.
Status run_window(const WindowOptions& options, FontSet& fonts, const WindowCreator& creator);

// Wakes the open window's frame loop from any thread (an answer of another
// thread is waiting to be shown): the next frame starts at once instead of
// at its deadline. Does nothing while no window runs.
void wake_window();

}  // namespace pomi
