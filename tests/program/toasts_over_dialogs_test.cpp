// Three toasts, one of them a long error, over the booth's fullest dialogs at
// the booth's smallest windows, with and without the clock banner: the exit
// dialog with every row open, the closing confirmation of a day with 78 cars
// to hand over, and the hand-over list. No toast stands over what a dialog
// says or over its controls; one with no room waits while the dialog shows
// and comes once it has gone.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "app/dialog_context.h"
#include "desk/exit_dialog_model.h"
#include "desk/exit_discounts.h"
#include "desk/parking_actions.h"
#include "tests/program/program_features.h"
#include "tests/support/app_harness.h"
#include "ui/dialog_texts.h"
#include "ui/scroll_guard.h"
#include "ui/settled_controls.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

struct ToastLayout {
    ImVec2 size;
    bool clock_banner = false;
};

bool covers(const ImRect& a, const ImRect& b) {
    ImRect both = a;
    both.ClipWithFull(b);
    return both.GetWidth() > 0.0f && both.GetHeight() > 0.0f;
}

std::string where(const ImRect& r) {
    return std::to_string(static_cast<int>(r.Min.x)) + "," + std::to_string(static_cast<int>(r.Min.y)) + " – " +
           std::to_string(static_cast<int>(r.Max.x)) + "," + std::to_string(static_cast<int>(r.Max.y));
}

class ToastsOverDialogsTest : public ::testing::TestWithParam<ToastLayout> {
protected:
    ToastsOverDialogsTest() : h({.now = "2026-12-11 21:00:00", .window_size = GetParam().size}) {
        testing::register_program_features(h.registry);
        set_widget_probe([this](std::string_view label, const ImRect& rect) {
            if (label.starts_with("toast:")) toasts_.push_back(rect);
        });
    }
    ~ToastsOverDialogsTest() override { set_widget_probe(nullptr); }

    App& app() { return h.app(); }

    void frames() {
        h.frame();
        toasts_.clear();
        h.frame();
    }

    void three_toasts() {
        app().ui.toast.reset();
        app().ui.earlier_toasts.clear();
        app().show_info("2017 입차 · 티켓 18 · 공예관");
        app().show_error(
            "프린터 COM3 을 못 열었어요: 다른 프로그램이 쓰고 있거나 꽂혀 있지 않아요. 프린터 전원과 선을 보고, "
            "관리자 → 프린터에서 시험 인쇄를 해 보세요.");
        app().show_info("백업했어요");
    }

    // The dialog open now, with three toasts, in every theme.
    void check(const std::string& what) {
        for (int theme = 0; theme < 3; ++theme) {
            SCOPED_TRACE(what + ", theme " + std::to_string(theme));
            app().ui.theme = theme;
            if (GetParam().clock_banner)
                app().ui.banner = "PC 시계가 뒤로 갔어요 — 마지막 기록 2026-12-12 08:30, 지금 2026-12-11 21:00. 시계를 확인하세요.";
            three_toasts();
            frames();
            const ImGuiWindow* dialog = ImGui::GetTopMostPopupModal();
            ASSERT_NE(dialog, nullptr);
            const std::vector<ImRect> texts = texts_in(dialog);
            std::vector<ImRect> controls = controls_in(dialog);
            for (const ImRect& bar : scroll_bars_in(dialog)) controls.push_back(bar);
            ASSERT_FALSE(texts.empty());
            for (const ImRect& toast : toasts_) {
                EXPECT_TRUE(ImRect(ImVec2(0.0f, 0.0f), GetParam().size).Contains(toast)) << where(toast);
                for (const ImRect& text : texts)
                    EXPECT_FALSE(covers(toast, text)) << "the toast at " << where(toast) << " covers a text at " << where(text);
                for (const ImRect& control : controls)
                    EXPECT_FALSE(covers(toast, control)) << "the toast at " << where(toast) << " covers a control at " << where(control);
            }
            shown_over_dialogs_ += toasts_.size();
            // The newest comes once the dialog has gone, if it waited.
            const std::optional<Dialog> open = app().ui.dialog;
            app().ui.dialog.reset();
            frames();
            EXPECT_FALSE(toasts_.empty());
            app().ui.dialog = open;
        }
    }

    testing::AppHarness h;
    std::vector<ImRect> toasts_;
    std::size_t shown_over_dialogs_ = 0;
};

TEST_P(ToastsOverDialogsTest, NoToastCoversADialogsTextOrControls) {
    const StoreRow store = app().lists.stores.front();
    for (int i = 0; i < 78; ++i)
        ASSERT_TRUE(app().store.insert_entry(std::to_string(2000 + i), "", store, "",
                                             "2026-12-11 " + std::string(i % 2 == 0 ? "09" : "10") + ":" +
                                                 std::to_string(10 + i % 50) + ":00"));
    app().refresh_lists();

    open_exit_dialog(app(), app().lists.parked.front(), ExitMode::Exit);
    ExitDialog& exit = std::get<ExitDialog>(*app().ui.dialog);
    toggle_full_discount(exit);
    press_quick_time(exit, 10);
    exit.more_open = true;
    exit.location_open = true;
    check("the exit dialog with every row open");

    app().ui.dialog = CloseDayDialog{"2026-12-11"};
    check("the closing confirmation of 78 cars");

    // The day closed, its cars handed over.
    app().ui.dialog.reset();
    app().actions.push_back(Action::CloseDay{"2026-12-11"});
    app().apply_actions();
    ASSERT_EQ(app().lists.handover.size(), 78u);
    app().ui.dialog = HandoverDialog{};
    check("the hand-over list");
    // Room was found for some beside the dialogs: not every toast waits.
    EXPECT_GT(shown_over_dialogs_, 0u);
}

INSTANTIATE_TEST_SUITE_P(BoothSizes, ToastsOverDialogsTest,
                         ::testing::Values(ToastLayout{ImVec2(1280, 720), false}, ToastLayout{ImVec2(1280, 640), true}),
                         [](const ::testing::TestParamInfo<ToastLayout>& layout) {
                             return std::to_string(static_cast<int>(layout.param.size.y)) +
                                    (layout.param.clock_banner ? "_banner" : "");
                         });

}  // namespace
}  // namespace pomi
