#include "platform/input_event_time.h"

#include <windows.h>

namespace pomi::platform {

std::optional<InputEventTime> message_event_time(const SDL_SysWMmsg&) { return std::nullopt; }

std::optional<InputEventTime> current_key_message_time() {
    // Both on the tick counter: the message's time is when it was posted.
    const auto at = static_cast<std::uint32_t>(GetMessageTime());
    const auto now = static_cast<std::uint32_t>(GetTickCount());
    return InputEventTime{at, true, now};
}

}  // namespace pomi::platform
