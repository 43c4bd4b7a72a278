/*
 * Shows the start-up warning in SDL's simple box, flushing earlier output first, and writes the
 * text to standard error when SDL reports failure.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>

namespace pomi::platform {

void show_warning_box(const std::string& text) {
    std::fflush(stdout);
    std::fflush(stderr);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "포미 주차", text.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "포미 주차: %s\n", text.c_str());
        std::fflush(stderr);
    }
}

}  // namespace pomi::platform
