// Keys typed ahead: a dialog takes no choosing digit and no confirming Enter
// until it has been on screen for kDialogKeysDelayMillis, so a burst typed
// for the next car never chooses, settles or saves in a dialog nobody saw.
#include <gtest/gtest.h>

#include "dialog_harness.h"
#include "store/park_query.h"
#include "tests/support/store_access.h"

namespace pomi {
namespace {

class TypedAheadFramesTest : public test::DialogFrameTest {
protected:
    // A burst as a fast typist sends it: one key a frame, no time passing.
    void burst(std::string_view digits) {
        for (const char c : digits) {
            win().type(std::string(1, c));
            win().press(static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0')));
            win().frame();
        }
        win().press(Key::Enter);
        win().frames(3);
    }
};

TEST_F(TypedAheadFramesTest, TheNextCarsNumberChoosesNothingInAPickListJustOpened) {
    const Park first = park_car("1234", "2026-12-11 08:00:00");
    park_car("1234", "2026-12-11 09:00:00");
    set_now("2026-12-11 17:00:00");
    open_by_keypad("1234");
    ASSERT_TRUE(dialog<PickCarDialog>());

    burst("1555");
    ASSERT_TRUE(dialog<PickCarDialog>());
    EXPECT_EQ(reread(first).status, ParkStatus::In);

    // Once seen, key 1 chooses the first car; an Enter typed straight after
    // does not settle it in the exit dialog that has just appeared.
    let_dialog_be_seen();
    burst("1555");
    ExitDialog* exit = dialog<ExitDialog>();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->park.id, first.id);
    EXPECT_EQ(reread(first).status, ParkStatus::In);
    EXPECT_EQ(query_parks(test::store_db(store()), "").size(), 2u);

    // Seen in its turn, the exit dialog settles on Enter.
    let_dialog_be_seen();
    win().press(Key::Enter);
    win().frames(2);
    EXPECT_EQ(reread(first).status, ParkStatus::Out);
}

TEST_F(TypedAheadFramesTest, DigitsAndEnterChooseNoStoreAndSaveNothingInANewEntryJustOpened) {
    open_by_keypad("3456");
    ASSERT_TRUE(dialog<NewEntryDialog>());

    burst("3456");
    NewEntryDialog* d = dialog<NewEntryDialog>();
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->store);
    EXPECT_EQ(rows_in_parks(), 0u);

    // The same keys once the dialog was on screen long enough: store 3, saved.
    let_dialog_be_seen();
    win().press(Key::Num3);
    win().frame();
    ASSERT_EQ(dialog<NewEntryDialog>()->store, app().lists.stores.at(2).id);
    win().press(Key::Enter);
    win().frames(2);
    EXPECT_EQ(rows_in_parks(), 1u);
}

// "4821 Enter 2 Enter" at 100 ms a key on a busy PC: the "2" and the Enter,
// typed 100 and 200 ms after the dialog showed, reach the window only 400 ms
// after it. Dated by when they were typed, they are refused all the same; a
// key typed once the dialog had shown 300 ms is taken however it is read.
TEST_F(TypedAheadFramesTest, KeysTypedAheadAndReadLateAreRefusedByWhenTheyWereTyped) {
    open_by_keypad("4821");
    ASSERT_TRUE(dialog<NewEntryDialog>());
    fresh_frames();
    ASSERT_TRUE(app().ui.dialog_on_screen_at);
    const std::int64_t shown = *app().ui.dialog_on_screen_at;
    clock::advance(400);
    win().type("2");
    win().press_typed_at(Key::Num2, shown + 100);
    fresh_frames();
    win().press_typed_at(Key::Enter, shown + 200);
    fresh_frames(2);
    ASSERT_TRUE(dialog<NewEntryDialog>());
    EXPECT_FALSE(dialog<NewEntryDialog>()->store);
    EXPECT_EQ(rows_in_parks(), 0u);
    EXPECT_TRUE(drawn(kKeysRefusedText));

    const std::int64_t late = clock::mono_millis();
    clock::advance(500);
    win().type("2");
    win().press_typed_at(Key::Num2, late);
    fresh_frames();
    win().press_typed_at(Key::Enter, late + 100);
    fresh_frames(2);
    EXPECT_EQ(rows_in_parks(), 1u);
}

// "4821 Enter 2 Enter" at 100 ms a key: the dialog keeps its guard but shows
// why nothing happened, so the attendant presses the keys again.
TEST_F(TypedAheadFramesTest, IgnoredKeysShowANoticeInTheDialog) {
    open_by_keypad("4821");
    ASSERT_TRUE(dialog<NewEntryDialog>());
    fresh_frames();
    EXPECT_FALSE(drawn(kKeysRefusedText));
    for (const Key key : {Key::Num2, Key::Enter}) {
        clock::advance(100);
        win().press(key);
        fresh_frames();
    }
    ASSERT_TRUE(dialog<NewEntryDialog>());
    EXPECT_FALSE(dialog<NewEntryDialog>()->store);
    ASSERT_TRUE(drawn(kKeysRefusedText));
    // Inside the window, over the dialog's top edge.
    EXPECT_NEAR(rect_of(kKeysRefusedText).GetCenter().y, dialog_rect().Min.y, 20.0f);

    for (const Key key : {Key::Num2, Key::Enter}) {
        clock::advance(200);
        win().press(key);
        fresh_frames();
    }
    EXPECT_EQ(rows_in_parks(), 1u);
}

// What was typed at 100 ms a key waits for a slow frame: the keypad takes the
// digits typed before the Enter, the dialog of that number opens, and keys
// typed after the Enter are ignored aloud, never added to the number.
TEST_F(TypedAheadFramesTest, KeysAFrameGathersAfterTheEnterAreIgnoredAloud) {
    struct Case {
        const char* after_enter;  // typed after the Enter in the same frame; "\n" is a second Enter
        bool notice;
    };
    for (const Case c : {Case{"", false}, Case{"2", true}, Case{"2\n", true}, Case{"\n", true}}) {
        SCOPED_TRACE(std::string("after Enter: ") + c.after_enter);
        win().type("48");
        win().frame();
        win().type("21");  // the rest of the number and the Enter in one frame
        win().press(Key::Enter);
        for (const char* k = c.after_enter; *k != '\0'; ++k) {
            if (*k == '\n') {
                win().press(Key::Enter);
            } else {
                win().press(static_cast<Key>(static_cast<int>(Key::Num0) + (*k - '0')));
                win().type(std::string(1, *k));
            }
        }
        fresh_frames();
        while (win().keys_waiting()) win().frame();
        win().frame();
        NewEntryDialog* d = dialog<NewEntryDialog>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->number, "4821");
        EXPECT_FALSE(d->store);
        EXPECT_EQ(drawn(kKeysRefusedText), c.notice);
        EXPECT_EQ(rows_in_parks(), 0u);
        win().press(Key::Escape);
        win().frames(2);
        ASSERT_FALSE(app().ui.dialog);
        clock::advance(kKeysRefusedMillis);
    }
}

}  // namespace
}  // namespace pomi
