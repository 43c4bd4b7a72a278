#include "ui/key_batch.h"

#include <algorithm>

namespace pomi {

std::optional<SDL_Event> KeyBatch::start(std::int64_t gathering_since) {
    pressed_.clear();
    if (!kept_) typed_by_ = gathering_since;
    std::optional<SDL_Event> kept = kept_;
    kept_.reset();
    return kept;
}

bool KeyBatch::takes(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return true;
    const SDL_Scancode key = event.key.keysym.scancode;
    if (event.type == SDL_KEYUP && std::find(pressed_.begin(), pressed_.end(), key) != pressed_.end()) {
        kept_ = event;
        return false;
    }
    if (event.type == SDL_KEYDOWN) pressed_.push_back(key);
    return true;
}

}  // namespace pomi
