// Which events a frame takes: one press each, with its text, and one change
// of each key, so every press reaches the toolkit once and in the order typed.
#include "ui/key_batch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace pomi {
namespace {

SDL_Event key_event(Uint32 type, SDL_Scancode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    return event;
}
SDL_Event down(SDL_Scancode key) { return key_event(SDL_KEYDOWN, key); }
SDL_Event up(SDL_Scancode key) { return key_event(SDL_KEYUP, key); }
SDL_Event motion() {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = 1920;  // where a key event holds its key
    return event;
}
SDL_Event text(const char* typed) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof event.text.text, "%s", typed);
    return event;
}

std::string name(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) return "motion";
    if (event.type == SDL_TEXTINPUT) return std::string("'") + event.text.text + "'";
    return std::string(event.type == SDL_KEYDOWN ? "+" : "-") + SDL_GetScancodeName(event.key.keysym.scancode);
}

// The frames' events when `waiting` are all queued, taken as the window's
// event pump takes them: the event kept from the last frame first, then the
// queue until an event the frame must keep. A frame that takes nothing is "".
std::vector<std::string> frames_of(const std::vector<SDL_Event>& waiting) {
    KeyBatch batch;
    std::vector<std::string> frames;
    std::size_t next = 0;
    for (bool kept = false;;) {
        std::string frame;
        std::optional<SDL_Event> event = batch.start();
        kept = false;
        if (!event && next < waiting.size()) event = waiting[next++];
        if (!event) return frames;
        while (event) {
            if (!batch.takes(*event)) {
                kept = true;
                break;
            }
            frame += (frame.empty() ? "" : " ") + name(*event);
            event = next < waiting.size() ? std::optional<SDL_Event>(waiting[next++]) : std::nullopt;
        }
        frames.push_back(frame);
        if (!kept && next == waiting.size()) return frames;
    }
}

// A key typed: down, its text, up.
std::vector<SDL_Event> typed(SDL_Scancode key, const char* chars) {
    return {down(key), text(chars), up(key)};
}
std::vector<SDL_Event> pressed(SDL_Scancode key) { return {down(key), up(key)}; }
std::vector<SDL_Event> joined(std::initializer_list<std::vector<SDL_Event>> parts) {
    std::vector<SDL_Event> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(KeyBatch, EachFrameTakesOnePressAndOneChangeOfEachKey) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> waiting;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"a quick Enter", pressed(SDL_SCANCODE_RETURN), {"+Return", "-Return"}},
        {"a quick Enter, then a letter held", joined({pressed(SDL_SCANCODE_RETURN), {down(SDL_SCANCODE_A)}}),
         {"+Return", "-Return +A"}},
        // The release held back never meets the next press of the key in one
        // frame, where the toolkit would see one long press.
        {"Backspace pressed twice", joined({pressed(SDL_SCANCODE_BACKSPACE), pressed(SDL_SCANCODE_BACKSPACE)}),
         {"+Backspace", "-Backspace", "+Backspace", "-Backspace"}},
        {"two digits typed", joined({typed(SDL_SCANCODE_9, "9"), typed(SDL_SCANCODE_0, "0")}),
         {"+9 '9'", "-9 +0 '0'", "-0"}},
        // The toolkit takes a frame's text before its keys: Backspace after a
        // letter has a frame of its own.
        {"a letter, then Backspace", joined({typed(SDL_SCANCODE_X, "x"), pressed(SDL_SCANCODE_BACKSPACE)}),
         {"+X 'x'", "-X +Backspace", "-Backspace"}},
        {"Left, then a letter", joined({pressed(SDL_SCANCODE_LEFT), typed(SDL_SCANCODE_A, "a")}),
         {"+Left", "-Left +A 'a'", "-A"}},
        {"text of an input method, then Enter", {text("가"), text("나"), down(SDL_SCANCODE_RETURN)},
         {"'가' '나' +Return"}},
        {"the release of a key pressed in an earlier frame", {up(SDL_SCANCODE_A), down(SDL_SCANCODE_B)}, {"-A +B"}},
        {"a pointer move between a key's press and release",
         {down(SDL_SCANCODE_RETURN), motion(), up(SDL_SCANCODE_RETURN)}, {"+Return motion", "-Return"}},
        {"presses held over each other",
         {down(SDL_SCANCODE_BACKSPACE), down(SDL_SCANCODE_4), text("4"), up(SDL_SCANCODE_BACKSPACE),
          up(SDL_SCANCODE_4)},
         {"+Backspace", "+4 '4' -Backspace", "-4"}},
        {"a held key's auto-repeats", {down(SDL_SCANCODE_BACKSPACE), down(SDL_SCANCODE_BACKSPACE),
                                       down(SDL_SCANCODE_BACKSPACE), up(SDL_SCANCODE_BACKSPACE)},
         {"+Backspace", "+Backspace", "+Backspace", "-Backspace"}},
        // The focus moves to the next field in the frame after Tab.
        {"Tab, then a digit", joined({pressed(SDL_SCANCODE_TAB), typed(SDL_SCANCODE_0, "0")}),
         {"+Tab", "-Tab", "+0 '0'", "-0"}},
    };
    for (const Case& c : cases) EXPECT_EQ(frames_of(c.waiting), c.frames) << c.what;
}

}  // namespace
}  // namespace pomi
