#pragma once
// The clock the system stamps a window's input with, read beside SDL's tick
// counter. Relating the two by when events reach the program makes the
// relation as late as the program's slowest moment: on a busy machine every
// event is read late. A reading made here bounds the relation from both
// sides, however late the program runs.
#include <cstdint>
#include <optional>

struct SDL_Window;

namespace pomi::platform {

// The system's input clock read `system` at some moment between SDL's ticks
// `ticks_before` and `ticks_after` (all in milliseconds, wrapping at 2^32).
struct InputClockReading {
    std::uint32_t system = 0;
    std::uint32_t ticks_before = 0;
    std::uint32_t ticks_after = 0;
};

class InputClock {
public:
    explicit InputClock(SDL_Window* window);

    // Asks the system for its clock by a round trip (X11: a property of the
    // window changed, whose notice carries the server's time), SDL's ticks
    // read before the request and after the answer. X11: also tells whether
    // the server counts this machine's monotonic clock, as an X server on
    // this machine does. Nothing where the system has no such request.
    std::optional<InputClockReading> ask();

    // The system's clock read by this program itself, where the last `ask`
    // found it to be one this program can read (X11: the monotonic clock in
    // milliseconds); nothing elsewhere. Costs no round trip.
    std::optional<InputClockReading> read() const;

private:
    SDL_Window* window_;
    unsigned long property_ = 0;  // X11: the atom of the property changed
    bool machine_clock_ = false;
};

}  // namespace pomi::platform
