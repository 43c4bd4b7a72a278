/*
 * Splits SDL's event stream into frames for ImGui 1.86. takes admits an event or, by keeping it,
 * ends the frame, and start hands that kept event to the next frame.
 */
#include "ui/key_batch.h"

#include <algorithm>

namespace pomi {

std::optional<SDL_Event> KeyBatch::start() {
    changed_.clear();
    pressed_ = false;
    typed_after_press_ = false;
    after_tab_ = tab_pressed_;
    tab_pressed_ = false;
    std::optional<SDL_Event> kept = kept_;
    kept_.reset();
    return kept;
}

bool KeyBatch::keep(const SDL_Event& event) {
    kept_ = event;
    return false;
}

// Text before the frame's press is taken freely; the first text after the press is its own, and a
// second text is kept.
bool KeyBatch::takes(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) {
        // The text of the frame's press comes after it; any other text is a later key's.
        if (after_tab_ || typed_after_press_) return keep(event);
        typed_after_press_ = pressed_;
        return true;
    }
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return true;
    const SDL_Scancode key = event.key.keysym.scancode;
    // A key already pressed or let go in this frame (down, then up) waits for the next one.
    if (std::find(changed_.begin(), changed_.end(), key) != changed_.end()) return keep(event);
    if (event.type == SDL_KEYDOWN) {
        if (pressed_ || after_tab_) return keep(event);
        pressed_ = true;
        tab_pressed_ = key == SDL_SCANCODE_TAB;
    }
    changed_.push_back(key);
    return true;
}

}  // namespace pomi
