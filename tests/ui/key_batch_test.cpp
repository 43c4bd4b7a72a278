// Which events a frame takes: a key pressed and let go before the frame began
// is seen held in that frame and let go in the next, in the order typed.
#include "ui/key_batch.h"

#include <gtest/gtest.h>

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

std::string name(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) return "motion";
    return std::string(event.type == SDL_KEYDOWN ? "+" : "-") + SDL_GetScancodeName(event.key.keysym.scancode);
}

// The frames' events when `waiting` are all queued, taken as the window's
// event pump takes them: the release kept from the last frame first, then the
// queue until a release the frame must keep.
std::vector<std::string> frames_of(const std::vector<SDL_Event>& waiting) {
    KeyBatch batch;
    std::vector<std::string> frames;
    std::size_t next = 0;
    for (;;) {
        std::string frame;
        std::optional<SDL_Event> event = batch.start(0);
        if (!event && next < waiting.size()) event = waiting[next++];
        while (event && batch.takes(*event)) {
            frame += (frame.empty() ? "" : " ") + name(*event);
            event = next < waiting.size() ? std::optional<SDL_Event>(waiting[next++]) : std::nullopt;
        }
        if (frame.empty()) return frames;
        frames.push_back(frame);
    }
}

TEST(KeyBatch, AKeyLetGoBeforeItsFrameIsSeenHeldForOneFrame) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> waiting;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"a quick Enter", {down(SDL_SCANCODE_RETURN), up(SDL_SCANCODE_RETURN)}, {"+Return", "-Return"}},
        {"a quick Enter, then a letter held",
         {down(SDL_SCANCODE_RETURN), up(SDL_SCANCODE_RETURN), down(SDL_SCANCODE_A)},
         {"+Return", "-Return +A"}},
        {"Backspace pressed twice",
         {down(SDL_SCANCODE_BACKSPACE), up(SDL_SCANCODE_BACKSPACE), down(SDL_SCANCODE_BACKSPACE),
          up(SDL_SCANCODE_BACKSPACE)},
         {"+Backspace", "-Backspace +Backspace", "-Backspace"}},
        {"the release of a key pressed in an earlier frame", {up(SDL_SCANCODE_A), down(SDL_SCANCODE_B)},
         {"-A +B"}},
        {"a pointer move between a key's press and release",
         {down(SDL_SCANCODE_RETURN), motion(), up(SDL_SCANCODE_RETURN)},
         {"+Return motion", "-Return"}},
        {"two keys held over each other",
         {down(SDL_SCANCODE_LSHIFT), down(SDL_SCANCODE_A), up(SDL_SCANCODE_A), up(SDL_SCANCODE_LSHIFT)},
         {"+Left Shift +A", "-A -Left Shift"}},
    };
    for (const Case& c : cases) EXPECT_EQ(frames_of(c.waiting), c.frames) << c.what;
}

// Keys split into later frames were all waiting when the first of those frames
// began gathering: they count as typed then, as a dialog's guard against keys
// typed ahead of it needs; a frame after the queue emptied has its own time.
TEST(KeyBatch, KeysOfASplitFrameCountAsTypedWhenTheirFirstFrameBeganGathering) {
    KeyBatch batch;
    EXPECT_FALSE(batch.start(100));
    EXPECT_TRUE(batch.takes(down(SDL_SCANCODE_RETURN)));
    EXPECT_FALSE(batch.takes(up(SDL_SCANCODE_RETURN)));
    EXPECT_EQ(batch.typed_by(), 100);

    const std::optional<SDL_Event> kept = batch.start(700);
    ASSERT_TRUE(kept);
    EXPECT_EQ(name(*kept), "-Return");
    EXPECT_TRUE(batch.takes(*kept));
    EXPECT_TRUE(batch.takes(down(SDL_SCANCODE_2)));
    EXPECT_EQ(batch.typed_by(), 100);

    EXPECT_FALSE(batch.start(900));
    EXPECT_EQ(batch.typed_by(), 900);
}

}  // namespace
}  // namespace pomi
