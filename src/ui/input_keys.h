#pragma once
// How the input layer's keys meet SDL and ImGui 1.86, whose key array is
// indexed by SDL scancodes (as its SDL backend sets it up).
#include "ui/input.h"

#include <SDL_keycode.h>

#include <optional>
#include <vector>

struct ImGuiIO;

namespace pomi {

// The layer's key for an SDL key symbol (the keypad's Enter and digits count as
// Enter and the digit keys); nothing for keys the layer does not name.
std::optional<Key> key_from_sdl(SDL_Keycode sym);

// The index of a key in ImGui's key array.
int imgui_key_index(Key key);

// Sets ImGui's key map as the SDL backend does, for a context without a window.
void install_key_map(ImGuiIO& io);

// Presses injected keys in ImGui for exactly one frame.
class InjectedKeyPresser {
public:
    // Before ImGui's new frame: releases the keys pressed for the last frame and presses `keys`.
    void before_new_frame(ImGuiIO& io, const std::vector<Key>& keys);

private:
    std::vector<int> held_;
};

}  // namespace pomi
