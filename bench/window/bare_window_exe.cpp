// bench_bare_window.exe: the memory benchmark's bare window as a Windows
// program, which bench_window_memory starts under Wine beside pomi.exe and
// measures from outside. It makes the empty file "first-frame" beside itself
// once frame 22 is shown and "later-frame" after 2,000 frames, then draws on
// until it is closed or ended: the frames in which pomi.exe's test script
// writes its screenshots, its earliest signal (the script's first step runs
// at frame 21, after the 20 frames a script waits at the start, and the
// screenshot of that frame reaches its file in the next one).
#include <SDL.h>

#include <fstream>
#include <string>

#include "bare_window.h"

namespace {

constexpr int kFirstSignalFrame = 22;

std::string beside_this_program(const char* name) {
    char* base = SDL_GetBasePath();
    std::string path = base != nullptr ? std::string(base) + name : std::string(name);
    SDL_free(base);
    return path;
}

}  // namespace

int main() {
    const std::string first = beside_this_program("first-frame");
    const std::string later = beside_this_program("later-frame");
    const bool opened = bench::run_bare_window([&](int frame) {
        if (frame == kFirstSignalFrame) std::ofstream(first).flush();
        if (frame == bench::kMemoryFrames) std::ofstream(later).flush();
        return true;
    });
    return opened ? 0 : 1;
}
