#pragma once
// The system's own time of an input event: when the key was pressed, not when
// the program read it. A busy program may read a key long after it was typed;
// the system stamped it as it came.
#include <cstdint>
#include <optional>

struct SDL_SysWMmsg;

namespace pomi::platform {

// A time on the system's millisecond clock of input events (wrapping at 2^32).
struct InputEventTime {
    std::uint32_t at = 0;                // when the event happened
    bool key = false;                    // a key pressed or let go
    std::optional<std::uint32_t> now;    // the same clock read now, where the system gives it
};

// The time a system message that SDL passes on carries (X11: the server time
// of a key, button, pointer, crossing or property event); nothing for others
// and on systems whose messages SDL hands on without one.
std::optional<InputEventTime> message_event_time(const SDL_SysWMmsg& message);

// The time of the key message the system is handing to the window right now
// (Windows: the message time, with the tick count it is measured on), read
// while SDL turns that message into its key event; nothing where the system
// gives none this way.
std::optional<InputEventTime> current_key_message_time();

}  // namespace pomi::platform
