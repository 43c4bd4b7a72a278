#pragma once
// Dates each key press by the system's own time of the key. SDL stamps an
// event when the program takes it in from the system, which on a busy PC is
// when a late frame reads it: two keys typed 100 ms apart before a dialog
// showed could read as typed 30 ms apart after it. The system stamped them as
// they came (X11: the server time of the key event; Windows: the message
// time), and that time, brought onto SDL's tick counter, is the press's stamp.
//
// The two clocks are related by bounds on their offset (SDL's ticks minus
// the system's time). An event reaches SDL no sooner than it happened, so
// each gap between its time and its tick is an upper bound, only as tight as
// the program was quick to read it; where the system's clock is read between
// two readings of the ticks (platform/input_clock.h), both bounds are known
// however late the program runs. The tightest bounds seen are kept; bounds
// that contradict a newer reading (the clocks drifted apart) give way to it.
#include <SDL_events.h>

#include <cstdint>
#include <optional>

#include "platform/input_clock.h"
#include "platform/input_event_time.h"

namespace pomi {

class KeyDating {
public:
    // An event the system stamped `system_at` reached SDL at tick `ticks` (or
    // the system's clock read `system_at` at that tick).
    void observe(std::uint32_t system_at, std::uint32_t ticks);
    // The system's clock read between two readings of SDL's ticks.
    void bound(const platform::InputClockReading& reading);
    // The SDL tick of a time on the system's clock: the middle of the bounds
    // where both are known, else the upper one; nothing before any.
    std::optional<std::uint32_t> ticks_of(std::uint32_t system_at) const;

    // As SDL posts `event` (its stamp the tick it was taken in): a system
    // message's time is noted (false: the message is not to be queued), and
    // a key press gets the time the system gave its key, `key_time` where the
    // system gives it as the press is posted, else the key time of the system
    // message posted just before it (its own). Other events are left as they are.
    bool post(SDL_Event& event, std::optional<platform::InputEventTime> key_time);
    // A system message posted at `ticks`, with the time it carries (nothing
    // for a message without one).
    void note_message(std::optional<platform::InputEventTime> time, std::uint32_t ticks);

private:
    std::optional<std::uint32_t> least_;  // the offset is at least this
    std::optional<std::uint32_t> most_;   // and at most this
    std::optional<platform::InputEventTime> message_key_;  // the key time of the message posted last
};

}  // namespace pomi
