#pragma once
// What the window runner (or the headless harness) hands to one frame of the
// program, and what the frame asks of it in return.
#include "ui/input.h"
#include "ui/screen_image.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace pomi {

enum class WindowCommand { Maximise, Screenshot, Close };

struct FrameContext {
    // This frame's keyboard input (the layer is the program's; the runner fills it).
    InputLayer& input;
    // Screenshots taken after the previous frame was rendered, in order.
    std::vector<ScreenImage> images;

    // Requests back to the runner.
    bool repaint_now = false;         // draw the next frame at once
    double repaint_within_s = 1.0;    // draw the next frame within this many seconds at the latest
    std::vector<WindowCommand> commands;
    // When the previous frame was on the screen (on the monotonic clock): once
    // it was presented, or found to look as the one already there, and the
    // events that came in meanwhile were taken in (they were typed before
    // anyone could see it). None before the first frame.
    std::optional<std::int64_t> last_frame_shown_at;
    // How often the loop had woken for its timer alone, with no event, between
    // the last input and the start of that frame: 0 when the frame followed
    // the input at once.
    int last_frame_timer_wakes = 0;

    void request_repaint() { repaint_now = true; }
    void request_repaint_after(double seconds) { repaint_within_s = std::min(repaint_within_s, seconds); }
    void send(WindowCommand command) { commands.push_back(command); }
};

}  // namespace pomi
