#include "ui/key_dating.h"

namespace pomi {
namespace {

// `a` comes before `b` on clocks that wrap at 2^32.
bool before(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

}  // namespace

void KeyDating::observe(std::uint32_t system_at, std::uint32_t ticks) {
    const std::uint32_t gap = ticks - system_at;  // both clocks wrap at 2^32
    if (!most_ || before(gap, *most_)) most_ = gap;
    // Below the lower bound: that bound is out of date.
    if (least_ && before(gap, *least_)) least_.reset();
}

void KeyDating::bound(const platform::InputClockReading& reading) {
    // Each clock is read to the millisecond: one either way.
    const std::uint32_t least = reading.ticks_before - reading.system - 1;
    const std::uint32_t most = reading.ticks_after - reading.system + 1;
    if (!least_ || before(*least_, least)) least_ = least;
    if (!most_ || before(most, *most_)) most_ = most;
    if (before(*most_, *least_)) {
        least_ = least;
        most_ = most;
    }
}

std::optional<std::uint32_t> KeyDating::ticks_of(std::uint32_t system_at) const {
    if (!most_) return std::nullopt;
    if (!least_) return system_at + *most_;
    return system_at + *least_ + (*most_ - *least_) / 2;
}

void KeyDating::note_message(std::optional<platform::InputEventTime> time, std::uint32_t ticks) {
    message_key_.reset();
    if (!time) return;
    observe(time->at, ticks);
    if (time->key) message_key_ = time;
}

bool KeyDating::post(SDL_Event& event, std::optional<platform::InputEventTime> key_time) {
    if (event.type == SDL_SYSWMEVENT) {
        note_message(event.syswm.msg != nullptr ? platform::message_event_time(*event.syswm.msg) : std::nullopt,
                     event.common.timestamp);
        return false;
    }
    // SDL posts the key event of a system key message as the very next event,
    // however long a busy machine kept it between the two: only that event
    // takes the message's time.
    const std::optional<platform::InputEventTime> message_key = message_key_;
    message_key_.reset();
    if (event.type != SDL_KEYDOWN) return true;
    if (!key_time) key_time = message_key;
    if (!key_time) return true;
    // A reading of the system's clock at this very tick.
    if (key_time->now) observe(*key_time->now, event.common.timestamp);
    const std::optional<std::uint32_t> typed = ticks_of(key_time->at);
    // Never later than SDL took it in.
    if (typed && static_cast<std::int32_t>(event.common.timestamp - *typed) > 0) event.key.timestamp = *typed;
    return true;
}

}  // namespace pomi
