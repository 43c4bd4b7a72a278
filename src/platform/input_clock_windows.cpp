#include "platform/input_clock.h"

namespace pomi::platform {

// Windows hands over each key message's time with the tick count it is
// measured on (platform/input_event_time.h): nothing to ask.
InputClock::InputClock(SDL_Window* window) : window_(window) {}

std::optional<InputClockReading> InputClock::ask() { return std::nullopt; }

std::optional<InputClockReading> InputClock::read() const { return std::nullopt; }

}  // namespace pomi::platform
