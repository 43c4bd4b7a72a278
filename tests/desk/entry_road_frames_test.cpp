// The entry road in frames: keypad, new-entry dialog, pick-a-car dialog and
// the modal layer, driven by keys and clicks through the per-frame update.
#include <gtest/gtest.h>

#include "dialog_harness.h"
#include "desk/desk_state.h"
#include "tests/support/fixed_clock.h"

namespace pomi {
namespace {

class EntryRoadFramesTest : public test::DialogFrameTest {
protected:
    static constexpr int kNewEntry = 0;

    std::string store_card(std::size_t place) {
        return std::to_string(place + 1) + "  " + app().lists.stores.at(place).policy.name;
    }
    std::string enter_button(std::size_t place) { return app().lists.stores.at(place).policy.name + " 입차 (Enter)"; }
};

TEST_F(EntryRoadFramesTest, WholeRoadByKeysAndClicks) {
    enter_number("1234");
    NewEntryDialog* d = dialog<NewEntryDialog>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->number, "1234");
    EXPECT_TRUE(dialog_shown());

    // Keys 1-4 choose while no field has the focus; a key beyond the list does nothing.
    win().press(Key::Num2);
    win().frame();
    ASSERT_TRUE(dialog<NewEntryDialog>()->store);
    EXPECT_EQ(*dialog<NewEntryDialog>()->store, app().lists.stores[1].id);
    win().press(Key::Num4);
    win().frame();
    EXPECT_EQ(*dialog<NewEntryDialog>()->store, app().lists.stores[1].id);
    // Typed digits do not reach the keypad behind the dialog.
    EXPECT_EQ(desk_state(app()).keypad.number, "1234");

    EXPECT_TRUE(drawn(enter_button(1)));
    click(store_card(0));
    EXPECT_EQ(*dialog<NewEntryDialog>()->store, app().lists.stores[0].id);

    win().frame();
    click(enter_button(0));
    EXPECT_FALSE(app().ui.dialog);
    ASSERT_EQ(app().lists.parked.size(), 1u);
    EXPECT_EQ(app().lists.parked[0].store_name, app().lists.stores[0].policy.name);
    EXPECT_EQ(toast(), "1234 입차 · 티켓 1 · " + app().lists.stores[0].policy.name);
    EXPECT_EQ(desk_state(app()).keypad.number, "");

    // The same number again finds the car; Escape closes its dialog.
    enter_number("1234");
    ExitDialog* exit = dialog<ExitDialog>();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->park.id, 1);
    win().press(Key::Escape);
    win().frames(2);
    EXPECT_FALSE(app().ui.dialog);
    EXPECT_FALSE(dialog_shown());
    EXPECT_EQ(desk_state(app()).keypad.number, "1234");  // Escape went to the dialog, not the keypad
}

TEST_F(EntryRoadFramesTest, EnterSavesOnceAndOnlyWithAStore) {
    enter_number("1234");
    // Enter with no store chosen does nothing.
    win().press(Key::Enter);
    win().frames(2);
    ASSERT_TRUE(dialog<NewEntryDialog>());
    EXPECT_EQ(rows_in_parks(), 0u);

    // A held Enter: its repeats never save.
    win().press(Key::Num1);
    win().frame();
    for (int i = 0; i < 3; ++i) {
        win().press(Key::Enter, true);
        win().frame();
    }
    ASSERT_TRUE(dialog<NewEntryDialog>());
    EXPECT_EQ(rows_in_parks(), 0u);

    // A fresh press saves once, and the held key's repeats after it save nothing
    // more, nor open the car just entered from the keypad.
    win().press(Key::Enter);
    win().frame();
    for (int i = 0; i < 5; ++i) {
        win().press(Key::Enter, true);
        win().frame();
    }
    EXPECT_EQ(rows_in_parks(), 1u);
    EXPECT_FALSE(app().ui.dialog);
    EXPECT_EQ(desk_state(app()).keypad.hint, kKeypadHint);
}

TEST_F(EntryRoadFramesTest, AnEntryOpenedBeforeMidnightKeepsTheMomentItShowed) {
    FixedClock held("2026-12-14 23:59:59");
    enter_number("1234");
    ASSERT_EQ(dialog<NewEntryDialog>()->time_text, "2359");
    held.set("2026-12-15 00:00:00");
    win().press(Key::Num1);
    win().frame();
    win().press(Key::Enter);
    win().frames(2);
    ASSERT_EQ(rows_in_parks(), 1u) << toast();
    const Park untouched = app().lists.parked.at(0);
    EXPECT_EQ(untouched.in_at, "2026-12-14 23:59:00");
    EXPECT_EQ(untouched.biz_in, "2026-12-14");
    EXPECT_EQ(store().park_history(untouched.id).at(0).reason, "");

    // A typed time is today's; one still ahead of now is refused and the dialog stays.
    held.set("2026-12-15 00:10:00");
    const struct {
        const char* typed;
        const char* in_at;  // nullptr: refused
    } cases[] = {{"0011", nullptr}, {"0005", "2026-12-15 00:05:00"}};
    for (const auto& c : cases) {
        enter_number("5678");
        dialog<NewEntryDialog>()->time_text = c.typed;
        win().press(Key::Num1);
        win().frame();
        win().press(Key::Enter);
        win().frames(2);
        if (!c.in_at) {
            EXPECT_EQ(toast(), "입차 시각 00:11은 지금보다 뒤예요 — 이미 지난 시각만 넣을 수 있어요");
            ASSERT_TRUE(dialog<NewEntryDialog>());
            EXPECT_EQ(dialog<NewEntryDialog>()->time_text, c.typed);
            EXPECT_EQ(rows_in_parks(), 1u);
            win().press(Key::Escape);
            win().frames(2);
            continue;
        }
        ASSERT_EQ(rows_in_parks(), 2u) << toast();
        const Park typed = *store().park_by_id(2);
        EXPECT_EQ(typed.in_at, c.in_at);
        EXPECT_EQ(store().park_history(typed.id).at(0).reason, "입차 시각 직접 지정");
    }
}

// Typed or pasted, a character the field cannot keep or the screen cannot
// draw is left out and named; the rest of the text stays.
TEST_F(EntryRoadFramesTest, ACharacterTheFieldCannotKeepIsLeftOutAndNamed) {
    const struct {
        bool pasted;
        std::string text;
        std::string kept;
        std::string toast;
    } cases[] = {
        {false, "\U0001F697 손님 \U0001F600", " 손님 ", "U+1F697 글자(이모지 등)는 쓸 수 없어서 넣지 않았어요"},
        {true, "12가\U0001F6006006", "12가6006", "U+1F600 글자(이모지 등)는 쓸 수 없어서 넣지 않았어요"},
        {true, "12가\uFFFD6006", "12가6006", "깨진 글자(U+FFFD, 이모지 등이 바뀐 것)는 쓸 수 없어서 넣지 않았어요"},
        {false, "12가\u202E6006", "12가6006", "U+202E 글자(보이지 않는 제어 문자)는 쓸 수 없어서 넣지 않았어요"},
        {true, "\u202E12가6006\u2069", "12가6006", "U+202E 글자(보이지 않는 제어 문자)는 쓸 수 없어서 넣지 않았어요"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        app().ui.toast.reset();
        enter_number("1234");
        fresh_frames();
        click("plate");
        win().frame();
        if (c.pasted) {
            win().paste(c.text);
        } else {
            win().type(c.text);
        }
        win().frames(2);
        ASSERT_TRUE(dialog<NewEntryDialog>());
        EXPECT_EQ(dialog<NewEntryDialog>()->plate, c.kept);  // never "\uFFFD" or the control in its place
        ASSERT_TRUE(app().ui.toast);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(app().ui.toast->is_error);
        win().press(Key::Escape);
        win().frames(2);
        ASSERT_FALSE(app().ui.dialog);
    }
}

TEST_F(EntryRoadFramesTest, ClickAndEnterInOneFrameSaveOnce) {
    enter_number("5678");
    EXPECT_TRUE(drawn("매장을 고르세요"));
    win().press(Key::Num3);
    win().frames(2);
    ASSERT_TRUE(drawn(enter_button(2)));
    win().mouse_to(centre(enter_button(2)));
    win().mouse_button(true);
    win().frame();
    win().mouse_button(false);
    win().press(Key::Enter);
    win().frame();
    EXPECT_EQ(rows_in_parks(), 1u);
    EXPECT_EQ(app().lists.parked.at(0).store_id, app().lists.stores[2].id);
    EXPECT_FALSE(app().ui.dialog);
}

TEST_F(EntryRoadFramesTest, DigitsTypedIntoTheTimeFieldChooseNoStore) {
    enter_number("1234");
    const ImGuiID time_field = dialog_item_id(kNewEntry, "time", "##text");
    // The time field sits right of the middle of the fields' row.
    std::optional<ImVec2> field;
    for (float x : {0.55f, 0.6f, 0.65f, 0.7f}) {
        if ((field = locate(time_field, x))) break;
    }
    ASSERT_TRUE(field);
    win().click(*field);
    win().frame();
    win().type("2");
    win().press(Key::Num2);
    win().frames(2);
    NewEntryDialog* d = dialog<NewEntryDialog>();
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->store);
    EXPECT_NE(d->time_text.find('2'), std::string::npos);

    // Escape closes the dialog even while the field has the focus.
    win().press(Key::Escape);
    win().frames(2);
    EXPECT_FALSE(app().ui.dialog);
}

// A refused time or plate reopens the dialog with everything already chosen.
TEST_F(EntryRoadFramesTest, ARefusedTimeOrPlateKeepsWhatWasChosen) {
    struct Case {
        const char* time;
        const char* plate;
        const char* error;
    };
    for (const Case& c : {Case{"1360", "12가1234", "입차 시각은 숫자 4개(예 1340)"},
                          Case{"0930", "12가1235", "전체 번호(12가1235)의 끝 4자리가 1234 와 달라요"}}) {
        enter_number("1234");
        NewEntryDialog* d = dialog<NewEntryDialog>();
        ASSERT_TRUE(d);
        d->time_text = c.time;
        d->plate = c.plate;
        d->location = "B2";
        win().press(Key::Num2);
        win().frame();
        win().press(Key::Enter);
        win().frames(2);
        EXPECT_EQ(toast(), c.error);
        EXPECT_TRUE(toast_is_error());
        d = dialog<NewEntryDialog>();
        ASSERT_TRUE(d) << c.error;
        EXPECT_EQ(d->number, "1234");
        EXPECT_EQ(d->store, app().lists.stores[1].id);
        EXPECT_EQ(d->plate, c.plate);
        EXPECT_EQ(d->location, "B2");
        EXPECT_EQ(d->time_text, c.time);
        EXPECT_EQ(rows_in_parks(), 0u);
        // The reopened dialog shows the kept store's button and saves once corrected.
        fresh_frames();
        EXPECT_TRUE(drawn(enter_button(1)));
        win().press(Key::Escape);
        win().frames(2);
    }
}

TEST_F(EntryRoadFramesTest, AStoreGoneBeforeTheSaveIsToldAndChosenAgain) {
    // The save of a dialog whose store no longer exists.
    apply_save_entry(app(), Action::SaveEntry{"1234", "B2", "12가1234", "0930", 999});
    EXPECT_EQ(rows_in_parks(), 0u);
    EXPECT_EQ(toast(), kEntryStoreMissing);
    EXPECT_TRUE(toast_is_error());
    NewEntryDialog* d = dialog<NewEntryDialog>();
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->store);
    EXPECT_EQ(d->plate, "12가1234");
    EXPECT_EQ(d->time_text, "0930");
}

TEST_F(EntryRoadFramesTest, TwoCarsWithTheSameDigitsOpenTheChooserOldestFirst) {
    const Park newer = park_car("1234", "2026-12-11 09:30:00");
    const Park older = park_car("1234", "2026-12-11 08:15:00", "패션", "12가1234", "B2");
    enter_number("1234");
    PickCarDialog* pick = dialog<PickCarDialog>();
    ASSERT_TRUE(pick);
    ASSERT_EQ(pick->cars.size(), 2u);
    EXPECT_EQ(pick->cars[0].id, older.id);
    EXPECT_EQ(pick->cars[1].id, newer.id);

    // Key 3 is beyond the list; a click on the second card opens that car.
    win().press(Key::Num3);
    win().frame();
    ASSERT_TRUE(dialog<PickCarDialog>());
    EXPECT_TRUE(drawn("티켓 " + std::to_string(older.id)));
    click("티켓 " + std::to_string(newer.id));
    ExitDialog* exit = dialog<ExitDialog>();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->park.id, newer.id);

    // Key 1 picks the oldest.
    win().press(Key::Escape);
    win().frame();
    enter_number("1234");
    win().press(Key::Num1);
    win().frames(2);
    ASSERT_TRUE(dialog<ExitDialog>());
    EXPECT_EQ(dialog<ExitDialog>()->park.id, older.id);

    // "같은 번호로 새 차 입차" offers a new entry with the same number.
    win().press(Key::Escape);
    win().frame();
    enter_number("1234");
    click("같은 번호로 새 차 입차");
    NewEntryDialog* fresh = dialog<NewEntryDialog>();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->number, "1234");
}

TEST_F(EntryRoadFramesTest, NothingBehindTheDialogReactsToClicks) {
    enter_number("1234");
    ASSERT_TRUE(dialog_shown());
    // A keypad key and a screen button behind the backdrop, and the backdrop itself.
    ASSERT_TRUE(drawn("7"));
    click("7");
    ASSERT_TRUE(drawn("기록 찾기"));
    click("기록 찾기");
    const ImRect rect = dialog_rect();
    win().click(ImVec2(rect.Min.x * 0.5f, rect.Min.y + 20.0f));
    win().frames(2);
    EXPECT_TRUE(dialog<NewEntryDialog>());
    EXPECT_EQ(desk_state(app()).keypad.number, "1234");
    EXPECT_EQ(app().ui.screen, Screen::Home);
    EXPECT_TRUE(app().actions.empty());
}

TEST_F(EntryRoadFramesTest, RecordHistoryOffersWhatTheStatusAllows) {
    const Park voided = park_car("2222", "2026-12-11 08:00:00");
    ASSERT_TRUE(store().void_entry(voided, "두 번 넣음"));
    app().actions.push_back(Action::OpenCar{voided.id});
    win().frames(3);
    RecordDetailDialog* detail = dialog<RecordDetailDialog>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->history.size(), 2u);  // the entry and its cancel
    EXPECT_TRUE(drawn("닫기"));
    EXPECT_FALSE(drawn("다시 정산"));
    click("입차 취소 되돌리기");
    win().frame();
    ReasonDialog* reason = dialog<ReasonDialog>();
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->title, "입차 취소 되돌리기 — 다시 주차 중으로");
    EXPECT_EQ(reason->reasons, std::vector<std::string>{"잘못 취소함"});
    EXPECT_EQ(reason->kind, ReasonKind(ReasonKind::BackToParked{voided.id}));
}

}  // namespace
}  // namespace pomi
