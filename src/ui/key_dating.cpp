#include "ui/key_dating.h"


namespace pomi {
namespace {

// A key event comes right behind the system message it was made from, in the
// same tick or the next.
constexpr std::uint32_t kSameMomentTicks = 1;

}  // namespace

void KeyDating::observe(std::uint32_t system_at, std::uint32_t ticks) {
    const std::uint32_t offset = ticks - system_at;  // both clocks wrap at 2^32
    if (!offset_ || static_cast<std::int32_t>(offset - *offset_) < 0) offset_ = offset;
}

std::optional<std::uint32_t> KeyDating::ticks_of(std::uint32_t system_at) const {
    if (!offset_) return std::nullopt;
    return system_at + *offset_;
}

bool KeyDating::post(SDL_Event& event, std::optional<platform::InputEventTime> key_time) {
    if (event.type == SDL_SYSWMEVENT) {
        message_key_.reset();
        if (event.syswm.msg == nullptr) return false;
        const std::optional<platform::InputEventTime> time = platform::message_event_time(*event.syswm.msg);
        if (!time) return false;
        observe(time->at, event.common.timestamp);
        if (time->key) {
            message_key_ = time;
            message_ticks_ = event.common.timestamp;
        }
        return false;
    }
    if (event.type != SDL_KEYDOWN) return true;
    if (!key_time && message_key_ && event.common.timestamp - message_ticks_ <= kSameMomentTicks) key_time = message_key_;
    message_key_.reset();
    if (!key_time) return true;
    // A reading of the system's clock at this very tick relates the clocks exactly.
    if (key_time->now) observe(*key_time->now, event.common.timestamp);
    const std::optional<std::uint32_t> typed = ticks_of(key_time->at);
    // Never later than SDL took it in.
    if (typed && static_cast<std::int32_t>(event.common.timestamp - *typed) > 0) event.key.timestamp = *typed;
    return true;
}

}  // namespace pomi
