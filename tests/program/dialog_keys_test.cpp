// Every kind of dialog takes its choosing and confirming keys only once it has
// been on screen long enough to be seen: keys typed ahead of it choose,
// confirm and close nothing, and a notice in the dialog asks for the key again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/dialog_context.h"
#include "app/record_detail.h"
#include "desk/parking_actions.h"
#include "tests/program/program_features.h"
#include "tests/support/app_harness.h"
#include "tests/ui/plain_context.h"

namespace pomi {
namespace {

template <class T>
bool queued(const std::vector<Action>& actions) {
    for (const Action& action : actions)
        if (action.get<T>()) return true;
    return false;
}

struct DialogKeysCase {
    const char* name;
    std::function<Dialog(App&, const Park&)> open;
    std::vector<Key> keys;  // pressed one a frame
    // Whether the keys, once they count, did what they are for; null for a
    // dialog that takes no keys at all.
    bool (*acted)(const App&, const std::vector<Action>&);
};

const DialogKeysCase kCases[] = {
    {"new entry: store key and Enter",
     [](App&, const Park&) { return Dialog{NewEntryDialog{.number = "3456", .time_text = "0900"}}; },
     {Key::Num1, Key::Enter},
     [](const App&, const std::vector<Action>& a) { return queued<Action::SaveEntry>(a); }},
    {"pick a car: its number",
     [](App&, const Park& car) { return Dialog{PickCarDialog{car.last4, {car, car}}}; },
     {Key::Num1},
     [](const App&, const std::vector<Action>& a) { return queued<Action::OpenCar>(a); }},
    {"exit: Enter settles",
     [](App& app, const Park& car) {
         open_exit_dialog(app, car, ExitMode::Exit);
         return *std::exchange(app.ui.dialog, std::nullopt);
     },
     {Key::Enter},
     [](const App&, const std::vector<Action>& a) { return queued<Action::SettleExit>(a); }},
    {"day closing: Enter closes the day",
     [](App&, const Park&) { return Dialog{CloseDayDialog{"2026-12-11"}}; },
     {Key::Enter},
     [](const App&, const std::vector<Action>& a) { return queued<Action::CloseDay>(a); }},
    {"reason", [](App&, const Park& car) {
         return Dialog{ReasonDialog{"입차 취소", {"번호 잘못 침"}, "", "", ReasonKind::VoidEntry{car.id}}};
     }, {Key::Num1, Key::Enter}, nullptr},
    {"record history", [](App& app, const Park& car) { return Dialog{*load_record_detail(app, car.id)}; },
     {Key::Num1, Key::Enter}, nullptr},
    {"hand-over list", [](App&, const Park&) { return Dialog{HandoverDialog{}}; }, {Key::Num1, Key::Enter}, nullptr},
};

TEST(DialogKeys, EveryKindIgnoresKeysTypedAheadAndSaysSo) {
    for (const DialogKeysCase& c : kCases) {
        SCOPED_TRACE(c.name);
        testing::AppHarness h({.now = "2026-12-11 10:00:00"});
        testing::register_program_features(h.registry);
        testing::WidgetFinder widgets;
        h.frame();
        App& app = h.app();
        const StoreRow store = app.lists.stores.front();
        const Result<std::int64_t> id = app.store.insert_entry("3456", "", store, "", "2026-12-11 09:00:00");
        ASSERT_TRUE(id);
        app.refresh_lists();
        const Park car = *app.store.park_by_id(*id);

        // Each key pressed for a frame of its own, and frames until every one was taken.
        const auto press_all = [&h](const std::vector<Key>& keys, std::vector<Action>& actions) {
            for (const Key key : keys) {
                h.press(key);
                h.frame();
                actions.insert(actions.end(), h.actions().begin(), h.actions().end());
            }
            while (h.window().keys_waiting()) {
                h.frame();
                actions.insert(actions.end(), h.actions().begin(), h.actions().end());
            }
        };
        // The keys arrive in the very frames the dialog first shows.
        app.ui.dialog = c.open(app, car);
        const std::size_t kind = app.ui.dialog->index();
        std::vector<Action> seen;
        widgets.clear();
        press_all(c.keys, seen);
        EXPECT_TRUE(seen.empty());
        ASSERT_TRUE(app.ui.dialog);
        EXPECT_EQ(app.ui.dialog->index(), kind);
        EXPECT_EQ(widgets.has(kKeysRefusedText), c.acted != nullptr);
        if (auto* entry = std::get_if<NewEntryDialog>(&*app.ui.dialog)) {
            EXPECT_FALSE(entry->store);
        }

        // The notice goes after a moment; the same keys then count.
        h.advance_seconds(3.0);
        widgets.clear();
        h.frame();
        EXPECT_FALSE(widgets.has(kKeysRefusedText));
        if (!c.acted) continue;
        seen.clear();
        press_all(c.keys, seen);
        EXPECT_TRUE(c.acted(app, seen));
    }
}

}  // namespace
}  // namespace pomi
