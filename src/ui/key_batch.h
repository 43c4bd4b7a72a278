#pragma once
// The events a frame takes. ImGui reads a key as held or not when its frame
// starts, so a key pressed and let go between two frames (a quick Enter in a
// text field while the program is busy) would never count: its release waits
// for the next frame, and the events after it with it. The keys of such a
// later frame count as typed when the first of those frames began gathering,
// since they were all waiting by then (a dialog's guard against keys typed
// ahead of it reads that time).
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace pomi {

class KeyBatch {
public:
    // Starts a frame's events, whose gathering began at `gathering_since`: the
    // release kept from the last frame comes first.
    std::optional<SDL_Event> start(std::int64_t gathering_since);
    // Whether `event` belongs to this frame. False for the release of a key
    // pressed earlier in it: kept for the next frame, and this frame's events end.
    bool takes(const SDL_Event& event);
    // When the keys this frame takes were typed at the latest.
    std::int64_t typed_by() const { return typed_by_; }

private:
    std::vector<SDL_Scancode> pressed_;
    std::optional<SDL_Event> kept_;
    std::int64_t typed_by_ = 0;
};

}  // namespace pomi
