// Keys typed at a person's pace and faster, fed to the frames as the window
// gets them (tests/support/key_timeline.h): every press counts once and in
// the order typed however the frames fall between the keys, and a key pressed
// once a dialog has been on screen long enough is taken.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "desk/desk_state.h"
#include "dialog_harness.h"
#include "tests/support/key_timeline.h"
#include "store/park_query.h"
#include "tests/support/store_access.h"

namespace pomi {
namespace {

using testing::KeyTimeline;

// "1234" as the keys "1 2 3 4".
std::string spaced(const std::string& digits) {
    std::string keys;
    for (char c : digits) keys += std::string(keys.empty() ? "" : " ") + c;
    return keys;
}

// The time between two keys, and how long a frame takes to make.
class TypingPaceFramesTest : public test::DialogFrameTest,
                             public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    std::int64_t pace() const { return std::get<0>(GetParam()); }
    void SetUp() override {
        DialogFrameTest::SetUp();
        if (HasFatalFailure()) return;
        win().set_frame_millis(std::get<1>(GetParam()));
    }

    // The new-entry dialog of `number`, seen, its second store chosen, the
    // plate field holding the keyboard focus.
    void entry_typing_plate(std::string_view number) {
        enter_number(number);
        win().press(Key::Num2);
        fresh_frames(2);
        click("plate");
        win().frames(2);
        ASSERT_TRUE(dialog<NewEntryDialog>());
        ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    }
    std::optional<Park> saved(std::string_view number) {
        for (const Park& park : query_parks(test::store_db(store()), ""))
            if (park.last4 == number) return park;
        return std::nullopt;
    }
};

TEST_P(TypingPaceFramesTest, APlateTypedFastIsSavedAsTyped) {
    struct Case {
        const char* number;
        const char* keys;
        const char* plate;
    };
    for (const Case c : {Case{"9001", "9 0 0 1 x y Backspace Backspace Enter", "9001"},
                         Case{"9002", "9 0 0 2 Left Left Left Left a b Enter", "ab9002"},
                         Case{"0789", "5 6 7 8 Left Left 0 End 9 Home 3 Enter", "3560789"}}) {
        SCOPED_TRACE(c.keys);
        entry_typing_plate(c.number);
        KeyTimeline().typed(c.keys, pace()).play(win());
        const std::optional<Park> park = saved(c.number);
        ASSERT_TRUE(park) << (dialog<NewEntryDialog>() ? dialog<NewEntryDialog>()->plate : "no dialog");
        EXPECT_EQ(park->plate, c.plate);
        EXPECT_EQ(park->store_id, app().lists.stores.at(1).id);
    }
}

// The focus moves to the time field in the frame after Tab: the first digit
// typed there is not lost.
TEST_P(TypingPaceFramesTest, TheFirstKeyAfterTabGoesToTheNextField) {
    entry_typing_plate("1234");
    KeyTimeline().typed("1 2 3 4 Tab 0 9 3 0 Enter", pace()).play(win());
    const std::optional<Park> park = saved("1234");
    ASSERT_TRUE(park) << (dialog<NewEntryDialog>() ? dialog<NewEntryDialog>()->time_text : "no dialog");
    EXPECT_EQ(park->plate, "1234");
    EXPECT_EQ(park->in_at, "2026-12-11 09:30:00");
}

// The next car's number and Enter, typed straight after the Enter that saved
// while a field of the dialog held the keyboard, go to the keypad in the
// order typed, its first digit too, and open that car's dialog.
TEST_P(TypingPaceFramesTest, TheNextCarsKeysAfterASaveGoToTheKeypad) {
    struct Case {
        const char* number;
        const char* keys;  // in the plate field, the last one saving
        const char* next;
    };
    for (const Case c : {Case{"9001", "9 0 0 1 Enter", "8102"}, Case{"9002", "9 0 0 2 Tab 0 9 3 0 Enter", "8103"}}) {
        SCOPED_TRACE(c.keys);
        entry_typing_plate(c.number);
        KeyTimeline().typed(std::string(c.keys) + " " + spaced(c.next) + " Enter", pace()).play(win());
        ASSERT_TRUE(saved(c.number));
        ASSERT_TRUE(dialog<NewEntryDialog>()) << "the keypad holds \"" << desk_state(app()).keypad.number << "\"";
        EXPECT_EQ(dialog<NewEntryDialog>()->number, c.next);
        win().press(Key::Escape);
        win().frames(3);
    }
}

// Backspace goes down, 4 goes down before Backspace is let go: the keypad
// takes them in that order.
TEST_P(TypingPaceFramesTest, OverlappingPressesOnTheKeypadApplyInOrder) {
    KeyTimeline()
        .typed("7 2 3 9", pace())
        .down("Backspace", pace())
        .down("4", pace())
        .up("Backspace", pace())
        .up("4", pace())
        .play(win());
    EXPECT_EQ(desk_state(app()).keypad.number, "7234");
}

INSTANTIATE_TEST_SUITE_P(Paces, TypingPaceFramesTest,
                         ::testing::Combine(::testing::Values(0, 20, 60, 120), ::testing::Values(4, 40)),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) + "msAKey_" +
                                    std::to_string(std::get<1>(info.param)) + "msAFrame";
                         });

class HeldKeyFramesTest : public test::DialogFrameTest {};

// A held Backspace deletes once for its press and once for each of the
// keyboard's repeats, however long the frames take.
TEST_F(HeldKeyFramesTest, AHeldBackspaceDeletesOncePerRepeat) {
    for (const int frame_millis : {4, 40, 120}) {
        SCOPED_TRACE(frame_millis);
        win().set_frame_millis(frame_millis);
        enter_number("2345");
        click("plate");
        win().frames(2);
        KeyTimeline()
            .typed("1 2 3 4 5", 20)
            .down("Backspace", 20)
            .pause(500)
            .repeat("Backspace", 0)
            .repeat("Backspace", 33)
            .up("Backspace", 20)
            .play(win());
        ASSERT_TRUE(dialog<NewEntryDialog>());
        EXPECT_EQ(dialog<NewEntryDialog>()->plate, "12");
        win().press(Key::Escape);
        win().frames(3);
        ASSERT_FALSE(app().ui.dialog);
    }
}

// A key pressed a moment after a dialog came on screen, the window idle in
// between, counts once the dialog has been there kDialogKeysDelayMillis;
// before that it is ignored aloud.
class DialogPauseFramesTest : public test::DialogFrameTest, public ::testing::WithParamInterface<int> {
protected:
    // Plays `keys` from `pause_ms` after the open dialog came on screen.
    void after_dialog_shown(std::int64_t pause_ms, const KeyTimeline& keys) {
        ASSERT_TRUE(app().ui.dialog_on_screen_at);
        const std::int64_t at = *app().ui.dialog_on_screen_at + pause_ms;
        ASSERT_LE(clock::mono_millis(), at) << "the dialog's frames took longer than the pause";
        clock::advance(at - clock::mono_millis());
        keys.play(win());
    }
};

TEST_P(DialogPauseFramesTest, AKeyAfterThePauseIsTakenAndOneBeforeItIgnoredAloud) {
    win().set_frame_millis(GetParam());
    for (const std::int64_t pause : {100, 350, 500, 700, 900, 1300}) {
        SCOPED_TRACE(pause);
        const bool taken = pause >= kDialogKeysDelayMillis;
        if (pause < 3 * GetParam()) continue;  // the frames after the dialog's take longer
        KeyTimeline().typed(spaced(std::to_string(1000 + pause)) + " Enter", 100).play(win(), 0);
        ASSERT_TRUE(dialog<NewEntryDialog>());
        after_dialog_shown(pause, KeyTimeline().typed("2", 0));
        fresh_frames();
        EXPECT_EQ(dialog<NewEntryDialog>()->store.has_value(), taken);
        EXPECT_EQ(drawn(kKeysRefusedText), !taken);
        win().press(Key::Escape);
        win().frames(3);
        clock::advance(kKeysRefusedMillis);

        const std::string number = std::to_string(5000 + pause);
        const Park parked = park_car(number, "2026-12-11 08:00:00");
        KeyTimeline().typed(spaced(number) + " Enter", 100).play(win(), 0);
        ASSERT_TRUE(dialog<ExitDialog>());
        after_dialog_shown(pause, KeyTimeline().typed("Enter", 0));
        fresh_frames();
        EXPECT_EQ(reread(parked).status == ParkStatus::Out, taken);
        EXPECT_EQ(drawn(kKeysRefusedText), !taken);
        win().press(Key::Escape);
        win().frames(3);
        clock::advance(kKeysRefusedMillis);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, DialogPauseFramesTest, ::testing::Values(4, 40),
                         [](const auto& info) { return std::to_string(info.param) + "msAFrame"; });

}  // namespace
}  // namespace pomi
