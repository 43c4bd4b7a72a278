// A key press is dated by the system's own time of the key, brought onto
// SDL's tick counter, however late the program took the event in.
#include <gtest/gtest.h>

#include <SDL_events.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/src/clock.h"
#include "ui/input_keys.h"
#include "ui/key_dating.h"

namespace pomi {
namespace {

SDL_Event key_down_taken_in_at(std::uint32_t ticks) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.timestamp = ticks;
    event.key.keysym.scancode = SDL_SCANCODE_2;
    return event;
}

SDL_Event key_up_taken_in_at(std::uint32_t ticks) {
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.timestamp = ticks;
    return event;
}

TEST(KeyDating, TheLeastGapSeenRelatesTheClocksAcrossTheirWrap) {
    KeyDating dating;
    EXPECT_FALSE(dating.ticks_of(100));
    dating.observe(1'000, 5'040);  // came 40 ms late
    dating.observe(2'000, 6'003);  // came at once
    dating.observe(3'000, 7'500);  // a busy moment
    EXPECT_EQ(dating.ticks_of(4'000), 8'003u);
    // The system's clock wrapped past 2^32 while SDL's did not.
    KeyDating wrapped;
    wrapped.observe(0xFFFF'FFF0u, 10'000);
    wrapped.observe(0x10u, 10'030);
    EXPECT_EQ(wrapped.ticks_of(0x20u), 10'046u);
}

// On a busy machine every event reaches the program late, and so does the
// least gap seen; readings of the system's clock between two readings of the
// ticks bound the relation from below as well, however late the reads.
TEST(KeyDating, ReadingsOfTheSystemsClockKeepKeysDatedWhenEveryEventCameLate) {
    struct Case {
        const char* what;
        std::vector<platform::InputClockReading> readings;
        std::uint32_t typed_at;  // on SDL's ticks; the system's clock reads 1'000 when they read 9'000
    };
    const Case cases[] = {
        {"read at once", {{1'000, 9'000, 9'000}}, 8'600},
        {"a slow round trip, then a quick one", {{1'000, 9'000, 9'400}, {2'000, 10'000, 10'002}}, 8'601},
        {"the clocks drifted 30 ms apart since the last reading",
         {{1'000, 9'000, 9'000}, {100'000, 108'030, 108'030}},
         8'630},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyDating dating;
        // Every message read at least 450 ms after the system stamped it.
        dating.observe(500, 8'950);
        for (const platform::InputClockReading& reading : c.readings) dating.bound(reading);
        dating.observe(550, 9'000);
        // "2" typed at 600 (SDL's 8'600), its message and press read 450 ms later.
        dating.note_message(platform::InputEventTime{600, true, std::nullopt}, 9'050);
        SDL_Event down = key_down_taken_in_at(9'050);
        EXPECT_TRUE(dating.post(down, std::nullopt));
        EXPECT_EQ(down.key.timestamp, c.typed_at);
    }
    // Without a reading the same keys are dated by the least gap: 450 ms late.
    KeyDating late;
    late.observe(500, 8'950);
    EXPECT_EQ(late.ticks_of(600), 9'050u);
}

// Keys typed 100 ms apart before a dialog showed and taken in by a late
// frame keep the times they were typed, not the time the frame read them.
TEST(KeyDating, APressTakenInLateKeepsTheSystemsTimeOfTheKey) {
    struct Case {
        const char* what;
        std::optional<platform::InputEventTime> key_time;
        std::uint32_t taken_in;
        std::uint32_t dated;
    };
    // The system's clock reads 1'000 when SDL's reads 9'000.
    const Case cases[] = {
        {"typed 400 ms before it was read", platform::InputEventTime{600, true, 1'000}, 9'000, 8'600},
        {"typed 100 ms after that", platform::InputEventTime{700, true, 1'010}, 9'010, 8'700},
        {"no system time: SDL's stamp", std::nullopt, 9'020, 9'020},
        {"a system time after SDL's stamp: SDL's", platform::InputEventTime{2'000, true, 1'030}, 9'030, 9'030},
    };
    KeyDating dating;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Event event = key_down_taken_in_at(c.taken_in);
        EXPECT_TRUE(dating.post(event, c.key_time));
        EXPECT_EQ(event.key.timestamp, c.dated);
        // And on the program's clock, as the frame reads it later.
        EXPECT_EQ(event_time(event.key.timestamp, c.taken_in + 50, 100'000), 100'000 - 50 - (c.taken_in - c.dated));
    }
}

TEST(KeyDating, OnlyKeyPressesAreRestamped) {
    KeyDating dating;
    SDL_Event up = key_up_taken_in_at(9'000);
    EXPECT_TRUE(dating.post(up, platform::InputEventTime{100, true, 1'000}));
    EXPECT_EQ(up.key.timestamp, 9'000u);
    // A system message without a message goes no further and dates nothing.
    SDL_Event message{};
    message.type = SDL_SYSWMEVENT;
    message.syswm.timestamp = 9'000;
    EXPECT_FALSE(dating.post(message, std::nullopt));
    SDL_Event down = key_down_taken_in_at(9'001);
    EXPECT_TRUE(dating.post(down, std::nullopt));
    EXPECT_EQ(down.key.timestamp, 9'001u);
}

// SDL posts a press right behind the system message it came from; on a busy
// machine the two can be taken in many ticks apart, and the press still has
// the message's time. Only that very next event takes it.
TEST(KeyDating, APressTakesTheTimeOfTheKeyMessagePostedJustBeforeIt) {
    struct Case {
        const char* what;
        bool key_up_between;
        std::uint32_t dated;
    };
    // The system's clock reads 1'000 when SDL's reads 9'000; the key was
    // pressed at 600, its message posted at 9'000 and its press 45 ticks later.
    const Case cases[] = {
        {"the press right behind its message", false, 8'600},
        {"another event between them: SDL's stamp", true, 9'045},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyDating dating;
        dating.note_message(platform::InputEventTime{1'000, false, std::nullopt}, 9'000);
        dating.note_message(platform::InputEventTime{600, true, std::nullopt}, 9'000);
        if (c.key_up_between) {
            SDL_Event up = key_up_taken_in_at(9'040);
            EXPECT_TRUE(dating.post(up, std::nullopt));
        }
        SDL_Event down = key_down_taken_in_at(9'045);
        EXPECT_TRUE(dating.post(down, std::nullopt));
        EXPECT_EQ(down.key.timestamp, c.dated);
    }
}

}  // namespace
}  // namespace pomi
