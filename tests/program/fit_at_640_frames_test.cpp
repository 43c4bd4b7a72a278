// Every screen and dialog in a 1280 x 640 window, the least inner size a
// booth screen with a title bar and a taskbar leaves: each labelled control
// lies inside the window, or inside a region that scrolls vertically to it,
// and nothing needs sideways scrolling.
#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "admin/admin_state.h"
#include "admin/admin_tab.h"
#include "app/dialog_context.h"
#include "app/record_detail.h"
#include "records/records_state.h"
#include "tests/program/program_features.h"
#include "tests/support/app_harness.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

// Both the harness's window size and the screen rectangle that `out_of_reach` measures against, so
// a control counts as reachable only inside these 1280 x 640 pixels.
const ImVec2 kWindow(1280.0f, 640.0f);

// Where each labelled control was laid out, with what it takes to see it.
class FitProbe {
public:
    // `outer` ends as the rectangle of the last window in the parent chain, and `scrolls` is true
    // if any window in that chain can scroll down.
    struct Placed {
        ImRect rect;
        ImRect outer;       // the top-level window it is drawn in
        bool scrolls = false;  // it or a window around it scrolls vertically
    };

    // Installs the widget probe. A label reported again replaces its earlier entry, so the map
    // keeps only the latest placement of each label.
    FitProbe() {
        set_widget_probe([this](std::string_view label, const ImRect& rect) {
            Placed placed{rect, ImRect(), false};
            for (ImGuiWindow* w = ImGui::GetCurrentWindow(); w != nullptr; w = w->ParentWindow) {
                placed.scrolls = placed.scrolls || w->ScrollMax.y > 0.0f;
                placed.outer = w->Rect();
            }
            placed_[std::string(label)] = placed;
        });
    }
    // The probe lambda captures `this`, so it is removed here, and copying is forbidden, so no
    // copy can leave a probe pointing at a destroyed object.
    ~FitProbe() { set_widget_probe(nullptr); }
    FitProbe(const FitProbe&) = delete;
    FitProbe& operator=(const FitProbe&) = delete;

    void clear() { placed_.clear(); }
    bool has(const std::string& label) const { return placed_.contains(label); }
    // `at` throws for an unknown label; `click` asserts `has` first.
    ImVec2 centre(const std::string& label) const { return placed_.at(label).rect.GetCenter(); }

    // The controls that would be cut off or out of reach, one line each.
    std::vector<std::string> out_of_reach() const {
        const ImRect screen(ImVec2(0.0f, 0.0f), kWindow);
        const auto text = [](const ImRect& r) {
            return "(" + std::to_string(r.Min.x) + ", " + std::to_string(r.Min.y) + ")-(" + std::to_string(r.Max.x) +
                   ", " + std::to_string(r.Max.y) + ")";
        };
        std::vector<std::string> lost;
        for (const auto& [label, p] : placed_) {
            // Only a rectangle empty in both directions is skipped; a zero-width control with
            // height is still checked.
            if (p.rect.GetWidth() <= 0.0f && p.rect.GetHeight() <= 0.0f) continue;
            const bool window_inside = screen.Contains(p.outer);
            // Half a pixel of slack: a right edge at 1280.3 passes, 1280.6 fails.
            const bool across = p.rect.Min.x >= -0.5f && p.rect.Max.x <= kWindow.x + 0.5f;
            const bool down = p.scrolls || (p.rect.Min.y >= -0.5f && p.rect.Max.y <= kWindow.y + 0.5f);
            if (!window_inside || !across || !down)
                lost.push_back(label + " at " + text(p.rect) + " in " + text(p.outer));
        }
        return lost;
    }
    std::size_t count() const { return placed_.size(); }

private:
    std::map<std::string, Placed> placed_;
};

// The constructor registers every feature, has the harness answer at once, and makes master login
// always succeed, then draws a first frame so the lists exist before tests park cars.
class FitAt640 : public ::testing::Test {
protected:
    FitAt640() {
        testing::register_program_features(h.registry);
        h.answer_at_once();
        h.services.master_login = [](const std::string&) { return LoginResult::success(false); };
        h.frame();
    }

    // Frames after forgetting what earlier ones drew, then the check.
    void expect_all_in_reach(const std::string& what) {
        probe.clear();
        h.frames(3);
        EXPECT_GT(probe.count(), 3u) << what;
        for (const std::string& lost : probe.out_of_reach()) ADD_FAILURE() << what << ": " << lost;
    }
    // Two fresh frames give current positions before clicking at the control's centre.
    void click(const std::string& label) {
        probe.clear();
        h.frames(2);
        ASSERT_TRUE(probe.has(label)) << label;
        h.click(probe.centre(label));
        h.frame();
        h.advance_seconds(1.0);  // nothing under the pointer is new at the next click
    }
    // `refresh_lists` is needed so the new car appears in `lists.parked` and the screens.
    void park(const char* last4, const char* in_at, const char* plate = "") {
        const StoreRow store = h.app().lists.stores.front();
        ASSERT_TRUE(h.app().store.insert_entry(last4, plate, store, "", in_at));
        h.app().refresh_lists();
    }
    // Digits, then Enter in a later frame, then frames for the dialog to open.
    void open_by_keypad(const char* digits) {
        h.type(digits);
        h.frame();
        h.press(Key::Enter);
        h.frames(3);
        h.advance_seconds(1.0);  // the dialog has been seen: its keys and clicks count
        h.frame();
    }
    template <class D>
    D* dialog() {
        return h.app().ui.dialog ? std::get_if<D>(&*h.app().ui.dialog) : nullptr;
    }

    testing::AppHarness h{{.now = "2026-12-11 18:00:00", .window_size = kWindow}};
    FitProbe probe;
};

TEST_F(FitAt640, TheHomeScreenWithBannerReminderAndUpdate) {
    // Twelve cars, numbers 1000 to 1011, plus one from the day before marked as handed over
    // through SQL, so the keypad reminder shows.
    for (int i = 0; i < 12; ++i) park(std::to_string(1000 + i).c_str(), "2026-12-11 09:00:00");
    park("2222", "2026-12-10 09:00:00");
    ASSERT_TRUE(h.app().store.db().exec("UPDATE parks SET status='handover' WHERE last4='2222'"));
    h.app().refresh_lists();
    h.app().ui.banner = "PC 시계가 뒤로 갔어요 — 마지막 기록 2026-12-11 10:00, 지금 2026-12-11 09:00. 시계를 확인하세요.";
    h.app().update_state.update_offer = UpdateOffer{"0.10.0", "", {}};
    expect_all_in_reach("home");
}

TEST_F(FitAt640, TheDeskDialogs) {
    park("4821", "2026-12-11 09:00:00", "12가4821");
    park("7070", "2026-12-11 10:00:00", "34나7070");
    // Two cars share 7070, so that number opens the car picker. 4821 matches one car and opens the
    // exit dialog, and 5555 matches none and opens a new entry.
    park("7070", "2026-12-11 11:00:00", "56다7070");

    open_by_keypad("5555");
    ASSERT_TRUE(dialog<NewEntryDialog>());
    expect_all_in_reach("new entry");
    h.press(Key::Escape);
    h.frames(3);

    open_by_keypad("7070");
    ASSERT_TRUE(dialog<PickCarDialog>());
    expect_all_in_reach("pick a car");
    h.press(Key::Escape);
    h.frames(3);

    open_by_keypad("4821");
    ASSERT_TRUE(dialog<ExitDialog>());
    expect_all_in_reach("exit");
    // Each click opens one more row in order, so the next check sees the exit dialog at its
    // tallest.
    for (const char* row : {"전액 할인", "10분 전", "더 보기", "위치 바꾸기"}) click(row);
    expect_all_in_reach("exit with every row open");
    click("입차 취소");
    ASSERT_TRUE(dialog<ReasonDialog>());
    expect_all_in_reach("reason");
    h.press(Key::Escape);
    h.frames(3);

    // Set directly, with no keypad path, for the first parked car.
    h.app().ui.dialog = load_record_detail(h.app(), h.app().lists.parked.front().id);
    expect_all_in_reach("record history");
}

TEST_F(FitAt640, TheSearchScreenWithResults) {
    // Forty cars give enough search results to need the results region's scrolling.
    for (int i = 0; i < 40; ++i) park(std::to_string(3000 + i).c_str(), "2026-12-11 08:00:00");
    h.app().ui.screen = Screen::Search;
    click("찾기");
    ASSERT_FALSE(records_state(h.app()).search.rows.empty());
    expect_all_in_reach("search");
}

TEST_F(FitAt640, TheClosingScreenInEachPeriodAndItsDialogs) {
    park("1111", "2026-12-11 09:00:00");
    h.app().ui.screen = Screen::Closing;
    for (const ClosingPeriod period : {ClosingPeriod::Day, ClosingPeriod::Week, ClosingPeriod::Month}) {
        records_state(h.app()).closing_period = period;
        expect_all_in_reach("closing " + std::to_string(static_cast<int>(period)));
    }
    records_state(h.app()).closing_period = ClosingPeriod::Day;
    h.app().ui.dialog = CloseDayDialog{"2026-12-11"};
    expect_all_in_reach("closing confirmation");
    // The wait lets Enter count as confirming the day closing, which then fills the hand-over
    // list.
    h.advance_seconds(1.0);
    h.press(Key::Enter);
    h.frames(3);
    ASSERT_FALSE(h.app().lists.handover.empty());
    expect_all_in_reach("closed day");
    h.app().ui.dialog = HandoverDialog{};
    expect_all_in_reach("hand-over list");
}

TEST_F(FitAt640, TheAdministrationScreenAndEveryPage) {
    h.app().ui.screen = Screen::Admin;
    expect_all_in_reach("login card");
    AdminState& admin = admin_state(h.app());
    admin.forms.login = LoginForm{"master", "secret"};
    click("들어가기");
    ASSERT_TRUE(admin.session.master);
    // Every admin page is checked with the master session that the login click opened.
    for (const AdminTab tab : {AdminTab::StoresFees, AdminTab::LocationsReasons, AdminTab::RecordsBackup,
                               AdminTab::Printer, AdminTab::Password, AdminTab::CorrectionLog, AdminTab::Accounts,
                               AdminTab::Purge, AdminTab::Update}) {
        admin.session.admin_tab = tab;
        expect_all_in_reach(std::string("admin page ") + admin_tab_label(tab, true));
    }
}

}  // namespace
}  // namespace pomi
