// Every screen and the booth's dialogs at the booth's window sizes, with and
// without the clock banner, in every theme: each control lies inside the
// window (or in a part that scrolls to it), and a toast never stands over a
// control, with a dozen and more cars in the table, after the day closing
// handed cars over, and with a stack of toasts or one of many lines.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/admin_state.h"
#include "app/dialog_context.h"
#include "desk/parking_actions.h"
#include "records/search_actions.h"
#include "tests/program/program_features.h"
#include "tests/support/app_harness.h"
#include "ui/settled_controls.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

struct Layout {
    ImVec2 size;
    bool banner = false;
};

constexpr const char* kBanner =
    "PC 시계가 뒤로 갔어요 — 마지막 기록 2026-12-12 08:30, 지금 2026-12-11 21:00. 시계를 확인하세요.";

// One labelled widget of the frame, whether a window holding it scrolls
// (then it is reached by scrolling, wherever it lies), and the inside of its window.
struct Seen {
    std::string label;
    ImRect rect;
    bool scrolls = false;
    ImRect clip;
};

bool some_window_scrolls() {
    for (const ImGuiWindow* w = ImGui::GetCurrentWindow(); w != nullptr; w = w->ParentWindow)
        if (w->ScrollMax.y > 0.0f || w->ScrollMax.x > 0.0f) return true;
    return false;
}

bool inside(const ImRect& outer, const ImRect& inner) {
    return inner.Min.x >= outer.Min.x && inner.Min.y >= outer.Min.y && inner.Max.x <= outer.Max.x &&
           inner.Max.y <= outer.Max.y;
}

bool overlap(const ImRect& a, const ImRect& b) {
    ImRect both = a;
    both.ClipWithFull(b);
    return both.GetWidth() > 0.0f && both.GetHeight() > 0.0f;
}

// The controls a toast must leave free, found by their labels.
bool clickable(const std::string& label) {
    for (const char* prefix : {"parked:", "입력", "보안실 처리 기다림", "영업 마감", "마감 다시 확정", "잠그기", "확인", "닫기"})
        if (label.starts_with(prefix)) return true;
    return false;
}

class ScreensWithToastsTest : public ::testing::TestWithParam<Layout> {
protected:
    ScreensWithToastsTest() : h({.now = "2026-12-11 21:00:00", .window_size = GetParam().size}) {
        testing::register_program_features(h.registry);
        set_widget_probe([this](std::string_view label, const ImRect& rect) {
            seen_.push_back({std::string(label), rect, some_window_scrolls(), ImGui::GetCurrentWindow()->InnerClipRect});
        });
    }
    ~ScreensWithToastsTest() override { set_widget_probe(nullptr); }

    App& app() { return h.app(); }

    // Two frames (a new layout settles in the second), the widgets of the last one kept.
    void frames() {
        h.frame();
        seen_.clear();
        h.frame();
    }

    // The state `what` shows, checked in every theme.
    void check(const std::string& what) {
        for (int theme = 0; theme < 3; ++theme) {
            app().ui.theme = theme;
            app().ui.banner = GetParam().banner ? std::optional<std::string>(kBanner) : std::nullopt;
            frames();
            check_frame(what + ", theme " + std::to_string(theme));
        }
    }

    void check_frame(const std::string& what) {
        SCOPED_TRACE(what);
        const ImRect window(ImVec2(0.0f, 0.0f), GetParam().size);
        // The fixed panels hold all they draw: nothing of them is cut off or scrolls.
        for (const char* name : {"##top_panel", "##banner_panel", "##keypad_panel"}) {
            const ImGuiWindow* panel = ImGui::FindWindowByName(name);
            if (panel == nullptr || !panel->WasActive) continue;
            EXPECT_TRUE(inside(window, panel->Rect())) << name;
            EXPECT_EQ(panel->ScrollMax.y, 0.0f) << name;
            EXPECT_EQ(panel->ScrollMax.x, 0.0f) << name;
        }
        std::vector<ImRect> toasts;
        for (const Seen& seen : seen_) {
            if (seen.label.starts_with("toast:")) {
                toasts.push_back(seen.rect);
                EXPECT_TRUE(inside(window, seen.rect)) << seen.label;
            } else if (!seen.scrolls) {
                EXPECT_TRUE(inside(window, seen.rect))
                    << seen.label << " at " << seen.rect.Min.x << "," << seen.rect.Min.y << " – " << seen.rect.Max.x
                    << "," << seen.rect.Max.y;
            }
        }
        ASSERT_FALSE(toasts.empty());
        const ImGuiWindow* dialog = ImGui::GetTopMostPopupModal();
        const std::vector<ImRect> controls = dialog != nullptr ? controls_in(dialog) : controls_laid_out();
        EXPECT_FALSE(controls.empty());
        for (const ImRect& toast : toasts) {
            for (const ImRect& control : controls)
                EXPECT_FALSE(overlap(toast, control))
                    << "a control at " << control.Min.x << "," << control.Min.y << " – " << control.Max.x << ","
                    << control.Max.y;
            if (dialog != nullptr) continue;
            for (const Seen& seen : seen_) {
                if (!clickable(seen.label)) continue;
                // The part in view: what lies outside its window is scrolled away.
                ImRect shown = seen.rect;
                shown.ClipWithFull(seen.clip);
                EXPECT_FALSE(overlap(toast, shown))
                    << seen.label << " at " << shown.Min.x << "," << shown.Min.y << " – " << shown.Max.x << ","
                    << shown.Max.y << ", the toast at " << toast.Min.x << "," << toast.Min.y << " – " << toast.Max.x
                    << "," << toast.Max.y;
            }
        }
    }

    void park(int count, const std::string& day) {
        const StoreRow store = app().lists.stores.front();
        for (int i = 0; i < count; ++i) {
            const std::string at = day + " " + (i % 2 == 0 ? "09" : "10") + ":" + std::to_string(10 + i) + ":00";
            ASSERT_TRUE(app().store.insert_entry(std::to_string(2000 + i), "", store, "", at));
        }
        app().refresh_lists();
    }

    void close_day(const std::string& day) {
        app().ui.dialog = CloseDayDialog{day};
        h.frame();
        h.advance_seconds(kDialogKeysDelayMillis / 1000.0);
        h.press(Key::Enter);
        h.frame();
        ASSERT_FALSE(app().ui.dialog);
    }

    testing::AppHarness h;
    std::vector<Seen> seen_;
};

TEST_P(ScreensWithToastsTest, NoToastStandsOverAControlAndEveryControlIsInTheWindow) {
    park(18, "2026-12-11");
    ASSERT_EQ(app().lists.parked.size(), 18u);

    app().show_info("2017 입차 · 티켓 18 · 공예관");
    check("home, the table full");
    app().show_error(
        "프린터 COM3 을 못 열었어요: 다른 프로그램이 쓰고 있거나 꽂혀 있지 않아요. 프린터 전원과 선을 보고, "
        "관리자 → 프린터에서 시험 인쇄를 해 보세요. 그래도 안 되면 프린터를 껐다 켜고 선을 다시 꽂아 보세요.");
    check("home, a long error over an earlier toast");
    app().show_info("백업했어요");
    check("home, three toasts");

    open_exit_dialog(app(), app().lists.parked.front(), ExitMode::Exit);
    app().show_info("입차표 2 뽑음");
    check("the exit dialog");
    app().ui.dialog.reset();

    close_day("2026-12-11");
    ASSERT_FALSE(app().lists.handover.empty());
    app().show_info("마감했어요");
    check("home after the closing, the keypad's reminder");
    app().ui.screen = Screen::Closing;
    check("the closing screen with the hand-over card");
    app().ui.dialog = HandoverDialog{};
    check("the hand-over list");
    app().ui.dialog = CloseDayDialog{"2026-12-11"};
    check("the closing confirmation");
    app().ui.dialog.reset();

    app().ui.screen = Screen::Search;
    search_now(app());
    app().show_info("검색했어요");
    check("the search screen with results");

    app().ui.screen = Screen::Admin;
    check("the administration login");
    AdminSession& session = admin_state(app()).session;
    session.admin = true;
    session.master = true;
    session.user = "master";
    for (const AdminTab tab : {AdminTab::StoresFees, AdminTab::LocationsReasons, AdminTab::RecordsBackup,
                               AdminTab::Printer, AdminTab::Password, AdminTab::CorrectionLog, AdminTab::Accounts,
                               AdminTab::Purge, AdminTab::Update}) {
        session.admin_tab = tab;
        session.admin_activity = clock::mono_millis();
        app().show_info("저장했어요");
        check(std::string("the administration page ") + admin_tab_label(tab, true));
    }
}

INSTANTIATE_TEST_SUITE_P(BoothSizes, ScreensWithToastsTest,
                         ::testing::Values(Layout{ImVec2(1280, 720), false}, Layout{ImVec2(1280, 720), true},
                                           Layout{ImVec2(1280, 640), false}, Layout{ImVec2(1280, 640), true}),
                         [](const ::testing::TestParamInfo<Layout>& layout) {
                             return std::to_string(static_cast<int>(layout.param.size.x)) + "x" +
                                    std::to_string(static_cast<int>(layout.param.size.y)) +
                                    (layout.param.banner ? "_banner" : "");
                         });

}  // namespace
}  // namespace pomi
