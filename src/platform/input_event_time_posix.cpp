/*
 * Reads the X server's timestamp from the X11 events that SDL passes on, marking key presses and
 * releases as keys. Other builds give no time, and key message times come only through these
 * events.
 */
#include "platform/input_event_time.h"

#include <SDL_syswm.h>

namespace pomi::platform {

std::optional<InputEventTime> message_event_time(const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // A message from another windowing subsystem carries no X event to read.
    if (message.subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& event = message.msg.x11.event;
    switch (event.type) {
        case KeyPress: case KeyRelease:
            // No current reading of the server clock comes with an event, so `now` stays empty.
            return InputEventTime{static_cast<std::uint32_t>(event.xkey.time), true, std::nullopt};
        case ButtonPress: case ButtonRelease:
            return InputEventTime{static_cast<std::uint32_t>(event.xbutton.time), false, std::nullopt};
        case MotionNotify:
            return InputEventTime{static_cast<std::uint32_t>(event.xmotion.time), false, std::nullopt};
        case EnterNotify: case LeaveNotify:
            return InputEventTime{static_cast<std::uint32_t>(event.xcrossing.time), false, std::nullopt};
        case PropertyNotify:
            return InputEventTime{static_cast<std::uint32_t>(event.xproperty.time), false, std::nullopt};
        default:
            return std::nullopt;
    }
#else
    (void)message;
    return std::nullopt;
#endif
}

// Key times on X11 arrive with the events themselves, so nothing is read here.
std::optional<InputEventTime> current_key_message_time() { return std::nullopt; }

}  // namespace pomi::platform
