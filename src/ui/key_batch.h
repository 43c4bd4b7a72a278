#pragma once
// The events a frame takes. ImGui 1.86 reads a key as held or not when its
// frame starts, takes a frame's typed text before its key presses, and acts on
// one editing key (Backspace, an arrow, Home...) of a text field per frame. So
// that every press counts once and in the order typed, a frame takes at most
// one press (with the text it types) and at most one change of each key: a
// second press, or a key let go after it went down in the same frame, waits
// for the next frame, and every event after it with it. The frame after a
// Tab takes no press at all: the keyboard focus moves to the next field in
// that frame, and a key typed into it must find it there.
#include <SDL.h>

#include <optional>
#include <vector>

namespace pomi {

class KeyBatch {
public:
    // Starts a frame's events: the event kept from the last frame comes first.
    std::optional<SDL_Event> start();
    // Whether `event` belongs to this frame. False for one that must wait for
    // the next frame: it is kept, and this frame's events end.
    bool takes(const SDL_Event& event);

private:
    bool keep(const SDL_Event& event);

    std::vector<SDL_Scancode> changed_;  // keys pressed or let go in this frame
    bool pressed_ = false;               // a key went down in this frame
    bool typed_after_press_ = false;     // and its text came
    bool tab_pressed_ = false;
    bool after_tab_ = false;             // the last frame pressed Tab
    std::optional<SDL_Event> kept_;
};

}  // namespace pomi
