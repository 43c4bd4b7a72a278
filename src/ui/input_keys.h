#pragma once
// How the input layer's keys meet SDL and ImGui 1.86, whose key array is
// indexed by SDL scancodes (as its SDL backend sets it up).
#include "ui/input.h"

#include <SDL_events.h>
#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <vector>

struct ImGuiIO;

namespace pomi {

// The layer's key for an SDL key symbol (the keypad's Enter and digits count as
// Enter and the digit keys); nothing for keys the layer does not name.
std::optional<Key> key_from_sdl(SDL_Keycode sym);

// The SDL key symbol of a layer's key (the main row's digits and Enter): what
// a keyboard's press of it would carry.
SDL_Keycode sdl_key_of(Key key);

// The index of a key in ImGui's key array.
int imgui_key_index(Key key);

// Sets ImGui's key map as the SDL backend does, for a context without a window.
void install_key_map(ImGuiIO& io);

// When an event stamped `timestamp` on a millisecond tick counter (SDL's)
// arrived, on the monotonic clock: the counter reads `ticks_now` as the clock
// reads `mono_now`.
std::int64_t event_time(Uint32 timestamp, Uint32 ticks_now, std::int64_t mono_now);

// One keyboard event of a frame (a key down or up, typed text) handed to the
// toolkit and the input layer, the press dated `typed_at`. Every press, each
// auto-repeat of a held key too, reads in the toolkit as a fresh press in its
// frame: with take_repeats_from_keyboard a held key repeats exactly as often
// as the keyboard sends it. Other events give false and are left alone.
bool feed_key_event(const SDL_Event& event, std::int64_t typed_at, InputLayer& input, ImGuiIO& io);

// The toolkit repeats no held key of its own; the keyboard's repeats count.
void take_repeats_from_keyboard(ImGuiIO& io);

// Presses injected keys in ImGui for exactly one frame.
class InjectedKeyPresser {
public:
    // Before ImGui's new frame: releases the keys pressed for the last frame and presses `keys`.
    void before_new_frame(ImGuiIO& io, const std::vector<Key>& keys);

private:
    std::vector<int> held_;
};

}  // namespace pomi
