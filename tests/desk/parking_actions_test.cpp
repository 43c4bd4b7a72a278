// The dispatcher and the parking actions on a real store: the keypad number,
// the lookup of a typed number, opening cars and records, and saving entries.
#include "desk/parking_actions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "desk/desk_state.h"
#include "tests/desk/desk_app_fixture.h"
#include "printout/car_layouts.h"
#include "printout/escpos.h"
#include "tests/support/store_access.h"

namespace pomi {
namespace {

// Runs actions through the App's real dispatcher on a real store.
class ParkingActionsTest : public test::DeskAppTest {
protected:
    // Pushes the actions and carries them out as the end of one frame does.
    void run(std::vector<Action> queued) {
        // Appends after anything already queued, then dispatches everything as the end of a frame
        // would.
        for (Action& a : queued) app().actions.push_back(std::move(a));
        app().apply_actions();
    }
    std::int64_t park(const std::string& last4, const std::string& in_at) { return park_car(last4, in_at).id; }
};

// The helper's parameter order differs from the struct's field order. The default "1000" is the
// time the new-entry dialog fills in under this fixture's clock.
Action::SaveEntry entry(std::string number, std::int64_t store_id, std::string time = "1000",
                        std::string plate = "", std::string location = "") {
    return Action::SaveEntry{std::move(number), std::move(location), std::move(plate), std::move(time),
                             store_id};
}

// Five digits keep only the last four. After a backspace, confirm with three digits only changes
// the hint.
TEST_F(ParkingActionsTest, KeypadKeepsTheLastFourDigitsAndConfirmNeedsFour) {
    App& app = this->app();
    EXPECT_EQ(desk_state(app).keypad.hint, "끝 4자리 → 확인(Enter)");  // at start
    run({Action::Digit{'1'}, Action::Digit{'2'}, Action::Digit{'3'}, Action::Digit{'4'},
              Action::Digit{'5'}});
    EXPECT_EQ(desk_state(app).keypad.number, "2345");
    run({Action::Backspace{}, Action::Confirm{}});
    EXPECT_EQ(desk_state(app).keypad.number, "234");
    EXPECT_EQ(desk_state(app).keypad.hint, "4자리를 다 치고 확인을 누르세요");
    EXPECT_FALSE(app.ui.dialog);

    // A backspace on an empty number leaves it empty and brings back the starting hint.
    run({Action::Clear{}, Action::Backspace{}});
    EXPECT_EQ(desk_state(app).keypad.number, "");
    EXPECT_EQ(desk_state(app).keypad.hint, "끝 4자리 → 확인(Enter)");
}

// Confirm depends on how many parked cars share the typed number. None opens NewEntryDialog with
// the number, time "1000" and no store chosen. One opens ExitDialog for that car, and two or more
// open PickCarDialog.
TEST_F(ParkingActionsTest, ConfirmOpensEntryExitOrChooserByParkedMatches) {
    App& app = this->app();
    run({Action::Digit{'1'}, Action::Digit{'2'}, Action::Digit{'3'}, Action::Digit{'4'},
              Action::Confirm{}});
    auto* fresh = std::get_if<NewEntryDialog>(&*app.ui.dialog);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->number, "1234");
    EXPECT_EQ(fresh->time_text, "1000");
    EXPECT_FALSE(fresh->store);
    // The typed number stays on the keypad after the dialog opens.
    EXPECT_EQ(desk_state(app).keypad.number, "1234");

    // Cars that are no longer parked do not count.
    const std::int64_t gone = park("1234", "2026-12-11 07:00:00");
    ASSERT_TRUE(app.store.void_entry(*app.store.park_by_id(gone), "두 번 넣음"));
    const std::int64_t newer = park("1234", "2026-12-11 08:30:00");
    // No new digits are needed, because the keypad still holds "1234".
    run({Action::Confirm{}});
    auto* exit = std::get_if<ExitDialog>(&*app.ui.dialog);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->park.id, newer);
    EXPECT_EQ(exit->mode, ExitMode::Exit);
    EXPECT_EQ(exit->exit_time_text, "1000");
    // An exit opened from the keypad follows the clock and starts fee counting with the car's own
    // store.
    EXPECT_TRUE(exit->follow_clock);
    EXPECT_EQ(exit->fee_store_id, exit->park.store_id);

    // This car gets the larger id but the earlier entry time. The chooser lists it first, so its
    // order follows entry time, not id.
    const std::int64_t older = park("1234", "2026-12-11 08:00:00");
    run({Action::Confirm{}});
    auto* pick = std::get_if<PickCarDialog>(&*app.ui.dialog);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->number, "1234");
    ASSERT_EQ(pick->cars.size(), 2u);
    EXPECT_EQ(pick->cars[0].id, older);
    EXPECT_EQ(pick->cars[1].id, newer);
    EXPECT_EQ(desk_state(app).keypad.number, "1234");
}

// A blob written into in_at makes the lookup of "5678" fail. That failure must not be read as "no
// parked match", which would open a new-entry dialog. Instead an error toast shows.
TEST_F(ParkingActionsTest, ConfirmWhoseLookUpFailsShowsTheErrorAndOpensNoEntryDialog) {
    App& app = this->app();
    const std::int64_t id = park("5678", "2026-11-22 09:00:00");
    {
        auto db = sql::Db::open(app.store.data_dir() / "pomi-parking.db");
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->run("UPDATE parks SET in_at=X'00' WHERE id=?1", {sql::integer(id)}));
    }
    run({Action::Digit{'5'}, Action::Digit{'6'}, Action::Digit{'7'}, Action::Digit{'8'}, Action::Confirm{}});
    EXPECT_FALSE(app.ui.dialog);  // never the new-entry dialog for a parked car
    ASSERT_TRUE(app.ui.toast);
    EXPECT_TRUE(app.ui.toast->is_error);
    // An rfind from position 0 returning 0 means the toast text starts with the message.
    EXPECT_EQ(app.ui.toast->text.rfind("차량 기록을 읽지 못했어요", 0), 0u) << app.ui.toast->text;
}

// today_records holds today's finished records for the number. The voided entry counts, but the
// car that is still parked does not.
TEST_F(ParkingActionsTest, EntryDialogListsTodaysFinishedRecordsOfTheNumber) {
    App& app = this->app();
    const std::int64_t voided = park("5555", "2026-12-11 07:00:00");
    ASSERT_TRUE(app.store.void_entry(*app.store.park_by_id(voided), "번호 잘못 침"));
    park("5555", "2026-12-11 08:00:00");  // still parked: not a finished record
    open_entry_dialog(app, "5555");
    auto* dialog = std::get_if<NewEntryDialog>(&*app.ui.dialog);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->today_records.size(), 1u);
    EXPECT_EQ(dialog->today_records[0].id, voided);
}

// A saved entry shows a toast of number, ticket count, store name and location, joined by middle
// dots. It then clears the keypad, refreshes the parked list and closes the dialog. The time
// "0845" is stored as 08:45:00 on the clock's day.
TEST_F(ParkingActionsTest, SavedEntryFinishesWithTicketMessageAndRefreshedLists) {
    App& app = this->app();
    const StoreRow first = app.lists.stores.at(0);
    desk_state(app).keypad.number = "3456";
    run({entry("3456", first.id, "0845", "12가3456", "B2")});
    ASSERT_TRUE(app.ui.toast);
    EXPECT_FALSE(app.ui.toast->is_error);
    EXPECT_EQ(app.ui.toast->text, "3456 입차 · 티켓 1 · " + first.policy.name + " · B2");
    EXPECT_EQ(desk_state(app).keypad.number, "");
    EXPECT_EQ(desk_state(app).keypad.hint, "끝 4자리 → 확인(Enter)");
    ASSERT_EQ(app.lists.parked.size(), 1u);
    const Park& car = app.lists.parked[0];
    EXPECT_EQ(car.plate, "12가3456");
    EXPECT_EQ(car.in_at, "2026-12-11 08:45:00");
    EXPECT_EQ(car.loc_short, "B2");
    EXPECT_FALSE(app.ui.dialog);

    // Without a location the message ends with the store name; a plate of
    // blanks is no plate.
    run({entry("7777", first.id, "1000", "  ")});
    EXPECT_EQ(app.ui.toast->text, "7777 입차 · 티켓 2 · " + first.policy.name);
    EXPECT_EQ(app.store.park_by_id(2)->plate, "7777");
}

// The time must be four digits forming a real hour and minute, so 930, 1275 and 2400 are refused.
// The plate must end in the typed digits, the store must exist, no emoji are allowed, and a plate
// may have at most 20 characters.
TEST_F(ParkingActionsTest, RefusedEntriesSaveNothing) {
    App& app = this->app();
    const std::int64_t store_id = app.lists.stores.at(0).id;
    desk_state(app).keypad.number = "3456";

    struct Case {
        const char* what;
        Action::SaveEntry action;
        const char* toast;
    };
    const Case cases[] = {
        {"three digits", entry("3456", store_id, "930"), "입차 시각은 숫자 4개(예 1340)"},
        {"no such minute", entry("3456", store_id, "1275"), "입차 시각은 숫자 4개(예 1340)"},
        {"no such hour", entry("3456", store_id, "2400"), "입차 시각은 숫자 4개(예 1340)"},
        {"other digits", entry("3456", store_id, "1000", "12가3457"),
         "전체 번호(12가3457)의 끝 4자리가 3456 와 달라요"},
        {"plate without digits", entry("3456", store_id, "1000", "가나"),
         "전체 번호(가나)의 끝 4자리가 3456 와 달라요"},
        {"unknown store", entry("3456", 999, "0930", "12가3456"), kEntryStoreMissing},
        {"plate with emoji", entry("3456", store_id, "1000", "\U0001F697 손님 \U0001F600"),
         "전체 번호: U+1F697 글자(이모지 등)는 쓸 수 없어요 — 지우고 다시 적어 주세요"},
        {"plate of 21 characters", entry("3456", store_id, "1000", std::string(17, '1') + "3456"),
         "전체 번호: 20자까지 쓸 수 있어요(지금 21자)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both are reset in each case, so the toast and dialog checked next come only from this
        // case's action.
        app.ui.toast.reset();
        app.ui.dialog.reset();
        run({c.action});
        ASSERT_TRUE(app.ui.toast);
        EXPECT_TRUE(app.ui.toast->is_error);
        EXPECT_EQ(app.ui.toast->text, c.toast);
        // The dialog again with what was chosen; a store that is gone is chosen anew.
        auto* dialog = app.ui.dialog ? std::get_if<NewEntryDialog>(&*app.ui.dialog) : nullptr;
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->number, "3456");
        // When the store id is unknown the dialog comes back with no store chosen. Every other
        // case keeps the chosen store.
        EXPECT_EQ(dialog->store, c.action.store_id == 999 ? std::nullopt : std::optional<std::int64_t>(store_id));
        EXPECT_EQ(dialog->time_text, c.action.time_text);
        EXPECT_EQ(dialog->plate, c.action.plate);
        // A refusal saves nothing and leaves the typed number on the keypad.
        EXPECT_TRUE(app.store.parked_cars().empty());
        EXPECT_EQ(desk_state(app).keypad.number, "3456");
    }
}

// Another program holding the write lock refuses the entry: the dialog comes
// back with the store, location, plate and time chosen, and nothing is saved.
TEST_F(ParkingActionsTest, AnEntryTheLockRefusedKeepsItsDialogAndWhatWasChosen) {
    // A second connection takes the write lock with BEGIN IMMEDIATE and holds it until the
    // rollback below.
    App& app = this->app();
    const std::int64_t store_id = app.lists.stores.at(1).id;
    auto other = sql::Db::open(app.store.database_path());
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    // Setting the store connection's SQLite busy timeout to zero makes the insert fail at once
    // instead of retrying.
    sqlite3_busy_timeout(test::sqlite_handle(test::store_db(app.store)), 0);  // the refusal at once, not after the busy time

    run({entry("3456", store_id, "0845", "12가3456", "B2")});
    ASSERT_TRUE(app.ui.toast);
    EXPECT_TRUE(app.ui.toast->is_error);
    EXPECT_EQ(app.ui.toast->text.rfind("입차 안 됨: 다른 프로그램이 기록 파일을 쓰고 있어요", 0), 0u) << app.ui.toast->text;
    auto* dialog = app.ui.dialog ? std::get_if<NewEntryDialog>(&*app.ui.dialog) : nullptr;
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->number, "3456");
    EXPECT_EQ(dialog->store, std::optional<std::int64_t>(store_id));
    EXPECT_EQ(dialog->location, "B2");
    EXPECT_EQ(dialog->plate, "12가3456");
    EXPECT_EQ(dialog->time_text, "0845");

    // Once the lock is released, the store can read again, and it shows that no car was saved.
    ASSERT_TRUE(other->exec("ROLLBACK"));
    EXPECT_TRUE(app.store.parked_cars().empty());
}

// Only a print_ticket value of exactly "1" prints. A missing row, "0", "true" and " 1" all skip
// the ticket.
TEST_F(ParkingActionsTest, EntryTicketIsQueuedOnlyWhenTheSettingIsExactlyOne) {
    App& app = this->app();
    const std::int64_t store_id = app.lists.stores.at(0).id;
    struct Case {
        const char* value;  // nullptr: no setting row
        bool prints;
    };
    const Case cases[] = {{nullptr, false}, {"0", false}, {"true", false}, {" 1", false}, {"1", true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        if (c.value) {
            ASSERT_TRUE(app.store.set_setting("print_ticket", c.value));
        }
        // Numbers 1001 to 1005 keep the entries distinct. Since every case saves one entry in
        // order, the entry saved in case n has record id n.
        const std::string number = "100" + std::to_string(++n);
        run({entry(number, store_id)});
        // The printer's answers arrive as worker messages, so they are drained before checking.
        const std::vector<WorkerMessage> answers = drain_worker();
        if (!c.prints) {
            EXPECT_TRUE(printed().empty());
            continue;
        }
        ASSERT_EQ(printed().size(), 1u);
        const std::optional<Park> car = app.store.park_by_id(n);
        ASSERT_TRUE(car);
        // The printed bytes must equal the ESC/POS rendering of the entry-ticket layout for the
        // saved car. The answer reads "입차표 <n> 뽑음".
        EXPECT_EQ(printed()[0], *render_escpos(layout_entry_ticket(*car, app.shop_texts())));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].text, "입차표 " + std::to_string(n) + " 뽑음");
    }
}

// OpenRecord on a parked car opens ExitDialog. OpenCar on a voided car or a handover car opens
// RecordDetailDialog with the store's history for that car.
TEST_F(ParkingActionsTest, OpeningACarDependsOnItsStatus) {
    App& app = this->app();
    const std::int64_t parked = park("1111", "2026-12-11 08:00:00");
    const std::int64_t voided = park("2222", "2026-12-11 08:00:00");
    ASSERT_TRUE(app.store.void_entry(*app.store.park_by_id(voided), "그냥 돌아 나감"));
    const std::int64_t handed = park("3333", "2026-12-11 08:00:00");
    // Handover status is written with SQL, because no action used in this file sets it.
    ASSERT_TRUE(test::store_db(app.store).run("UPDATE parks SET status='handover' WHERE id=?1", {sql::integer(handed)}));

    run({Action::OpenRecord{parked}});
    ASSERT_TRUE(std::holds_alternative<ExitDialog>(*app.ui.dialog));

    for (std::int64_t id : {voided, handed}) {
        run({Action::OpenCar{id}});
        auto* detail = std::get_if<RecordDetailDialog>(&*app.ui.dialog);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->park.id, id);
        EXPECT_EQ(detail->history, app.store.park_history(id));
    }

    // An id that no longer exists changes nothing.
    for (Action a : {Action(Action::OpenCar{99}), Action(Action::OpenRecord{99}),
                     Action(Action::OpenResettle{99}), Action(Action::OpenCorrection{99})}) {
        // The record detail dialog left open by the last loop must stay open after each of the
        // four actions on id 99.
        run({a});
        ASSERT_TRUE(std::holds_alternative<RecordDetailDialog>(*app.ui.dialog));
    }
}

// Resettle starts from the saved exit: "1807" comes from the stored out time without its seconds,
// and the same discounts are kept. Correction starts empty. Neither mode follows the clock.
TEST_F(ParkingActionsTest, SettleAgainAndCorrectionPrefillTheExitDialog) {
    App& app = this->app();
    const StoreRow store = app.lists.stores.at(0);
    const std::int64_t id = park("4321", "2026-12-11 08:00:00");
    ExitRequest request;
    request.out_at = "2026-12-11 18:07:33";
    request.discounts = {AppliedDiscount{"영수증", false, 30}};
    request.store = store;
    ASSERT_TRUE(app.store.settle_exit(*app.store.park_by_id(id), request, "출차"));

    run({Action::OpenResettle{id}});
    auto* again = std::get_if<ExitDialog>(&*app.ui.dialog);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->mode, ExitMode::Resettle);
    EXPECT_EQ(again->exit_time_text, "1807");
    EXPECT_EQ(again->discounts, request.discounts);
    EXPECT_FALSE(again->follow_clock);

    run({Action::OpenCorrection{id}});
    auto* correction = std::get_if<ExitDialog>(&*app.ui.dialog);
    ASSERT_TRUE(correction);
    EXPECT_EQ(correction->mode, ExitMode::Correction);
    EXPECT_EQ(correction->exit_time_text, "");
    EXPECT_TRUE(correction->discounts.empty());
    EXPECT_FALSE(correction->follow_clock);
}

// OpenCar is given a handler that queues Digit '9'. Only the queue present when dispatch starts
// runs, so "1" comes first, and the pushed '9' waits for the next apply_actions, which makes "19".
TEST_F(ParkingActionsTest, ActionsPushedWhileDispatchingWaitForTheNextFrame) {
    App& app = this->app();
    const std::int64_t voided = park("2222", "2026-12-11 08:00:00");
    ASSERT_TRUE(app.store.void_entry(*app.store.park_by_id(voided), "두 번 넣음"));
    // A handler that pushes an action while the queue is carried out.
    app.registry.action<Action::OpenCar>(
        [](App& a, const Action::OpenCar&) { a.actions.push_back(Action::Digit{'9'}); });
    run({Action::OpenCar{voided}, Action::Digit{'1'}});
    EXPECT_EQ(desk_state(app).keypad.number, "1");
    ASSERT_EQ(app.actions.size(), 1u);
    app.apply_actions();
    EXPECT_EQ(desk_state(app).keypad.number, "19");
    EXPECT_TRUE(app.actions.empty());
}

// The chooser is replaced by a NewEntryDialog for the same number.
TEST_F(ParkingActionsTest, NewEntryFromTheChooserReplacesIt) {
    App& app = this->app();
    park("8888", "2026-12-11 08:00:00");
    park("8888", "2026-12-11 08:10:00");
    desk_state(app).keypad.number = "8888";
    run({Action::Confirm{}});
    ASSERT_TRUE(std::holds_alternative<PickCarDialog>(*app.ui.dialog));
    run({Action::OpenEntryDialog{"8888"}});
    auto* dialog = std::get_if<NewEntryDialog>(&*app.ui.dialog);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->number, "8888");
}

}  // namespace
}  // namespace pomi
