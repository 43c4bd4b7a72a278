// The per-frame update in the headless harness: window commands, keys to
// actions, thread answers, toasts, timers and repaint requests.
#include "tests/support/app_harness.h"
#include "tests/ui/plain_context.h"
#include "app/panels.h"
#include "core/src/text.h"
#include "ui/bounded_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/wait_until.h"

namespace pomi {
namespace {

using testing::AppHarness;

std::vector<std::size_t> kinds(const std::vector<Action>& actions) {
    std::vector<std::size_t> out;
    for (const Action& a : actions) out.push_back(a.kind());
    return out;
}

constexpr std::size_t kConfirm = 0, kDigit = 1, kBackspace = 2, kClear = 3;

TEST(Frame, AsksToMaximiseInFrames3And15And40Only) {
    AppHarness h;
    std::vector<int> asked;
    for (int i = 0; i < 60; ++i) {
        const int n = h.frame();
        for (WindowCommand c : h.window().commands()) {
            if (c == WindowCommand::Maximise) asked.push_back(n);
        }
    }
    EXPECT_EQ(asked, (std::vector<int>{3, 15, 40}));
    EXPECT_EQ(h.app().ui.updates_run, 60u);
}

TEST(Frame, KeysBecomeActionsOncePerFrameInTheirOrder) {
    AppHarness h;
    h.frame();
    const auto keys_taken = [&] {
        while (h.window().keys_waiting()) h.frame();
    };
    // Digits typed before the Enter of the frame go to the keypad, then the
    // Enter confirms once; what came after it was typed ahead of the dialog
    // it opens and goes to no keypad.
    h.type("12");
    h.press(Key::Enter);
    h.type("3a4");
    h.frame();
    EXPECT_EQ(kinds(h.actions()), (std::vector<std::size_t>{kDigit, kDigit, kConfirm}));
    EXPECT_EQ(h.actions()[1].get<Action::Digit>()->digit, '2');
    keys_taken();

    // Text and a press of one frame act in the order typed.
    h.app().ui.dialog.reset();  // the four digits opened the new-entry dialog
    h.type("5");
    h.press(Key::Backspace);
    h.frame();
    EXPECT_EQ(kinds(h.actions()), (std::vector<std::size_t>{kDigit, kBackspace}));
    h.press(Key::Escape);
    h.frame();
    EXPECT_EQ(kinds(h.actions()), (std::vector<std::size_t>{kClear}));
    keys_taken();

    // A held Enter confirms once: its repeats in later frames do nothing, while
    // a held Backspace deletes once for each repeat.
    h.window().key_down(Key::Enter);
    h.frame();
    EXPECT_EQ(kinds(h.actions()), (std::vector<std::size_t>{kConfirm}));
    for (int i = 0; i < 3; ++i) {
        h.app().ui.dialog.reset();
        h.press(Key::Enter, true);
        h.frame();
        EXPECT_TRUE(h.actions().empty()) << "repeat " << i;
    }
    h.window().key_up(Key::Enter);
    h.window().key_down(Key::Backspace);
    keys_taken();
    for (int i = 0; i < 3; ++i) {
        h.press(Key::Backspace, true);
        h.frame();
        EXPECT_EQ(kinds(h.actions()), (std::vector<std::size_t>{kBackspace})) << "repeat " << i;
    }
}

TEST(Frame, KeysGoElsewhereWhileADialogIsOpenOrATextFieldHasFocus) {
    AppHarness h;
    h.app().ui.dialog = HandoverDialog{};
    h.type("5");
    h.press(Key::Enter);
    h.frame();
    EXPECT_TRUE(h.actions().empty());

    // A text field focused in one frame keeps the keys from the next one on.
    h.app().ui.dialog.reset();
    std::string field;
    bool focus = true;
    h.app().registry.screen(Screen::Home, [&](const App&, ActionSink&) {
        ImGui::Begin("field");
        if (focus) ImGui::SetKeyboardFocusHere();
        char buf[32] = {};
        field.copy(buf, sizeof buf - 1);
        if (ImGui::InputText("##f", buf, sizeof buf)) field = buf;
        ImGui::End();
    });
    h.frame();  // asks for the focus
    focus = false;
    h.frame();  // the field takes it
    h.type("78");
    h.press(Key::Backspace);
    h.frame();
    EXPECT_TRUE(h.actions().empty());
    EXPECT_EQ(field, "7");  // the field took the digits and the Backspace
}

// A message nobody has read yet is never replaced: the print answer that
// follows an entry's toast stacks on top of it, each for its own time, and an
// error never hides a success nor the reverse.
TEST(Frame, WorkerAnswersStackOnTheToastsStillShowingNewestOnTop) {
    AppHarness h;
    testing::WidgetFinder widgets;
    h.frame();
    h.app().ui.toast.reset();
    Sender<WorkerMessage> answers;
    {
        auto [sender, receiver] = make_channel<WorkerMessage>();
        h.app().threads.message_receiver = std::move(receiver);
        answers = std::move(sender);
    }
    const std::string entered = "toast:7070 입차 · 티켓 25 · 외부주차";
    const std::string printed = "toast:입차표 25 뽑음";
    const std::string failed = "toast:프린터 오류";
    h.app().show_info("7070 입차 · 티켓 25 · 외부주차");
    h.advance_seconds(0.5);
    answers.send(WorkerMessage{"입차표 25 뽑음", true});
    h.frame();
    ASSERT_TRUE(widgets.has(entered));
    ASSERT_TRUE(widgets.has(printed));
    // Side by side in the strip, the newest to the right.
    EXPECT_LT(widgets.rect(entered).Max.x, widgets.rect(printed).Min.x);
    EXPECT_EQ(widgets.rect(entered).Max.y, widgets.rect(printed).Max.y);
    ASSERT_TRUE(h.app().ui.toast);
    EXPECT_EQ(h.app().ui.toast->text, "입차표 25 뽑음");

    // Each leaves after its own five seconds.
    h.advance_seconds(4.6);
    widgets.clear();
    h.frame();
    EXPECT_FALSE(widgets.has(entered));
    EXPECT_TRUE(widgets.has(printed));
    h.advance_seconds(0.5);
    widgets.clear();
    h.frame();
    EXPECT_FALSE(widgets.has(printed));
    EXPECT_FALSE(h.app().ui.toast);

    // An error, then a success between two frames: both are shown, the error for its eight seconds.
    answers.send(WorkerMessage{"프린터 오류", false});
    answers.send(WorkerMessage{"인쇄했어요", true});
    widgets.clear();
    h.frame();
    EXPECT_TRUE(widgets.has(failed));
    EXPECT_TRUE(widgets.has("toast:인쇄했어요"));
    EXPECT_EQ(h.app().ui.toast->text, "인쇄했어요");
    h.advance_seconds(6);
    widgets.clear();
    h.frame();
    EXPECT_TRUE(widgets.has(failed));
    EXPECT_FALSE(widgets.has("toast:인쇄했어요"));
    ASSERT_TRUE(h.app().ui.toast);
    EXPECT_TRUE(h.app().ui.toast->is_error);
}

// With no dialog open the toasts stand in the strip only, never over the
// figures of a screen (the closing totals just made, say): in a strip of room
// for one, the older ones wait for the newest to go, their time held, and
// then stand for their own whole time.
TEST(Frame, ToastsStayInTheStripAndTheOlderOnesWaitTheirTurnThere) {
    AppHarness h({.window_size = ImVec2(1280.0f, 640.0f)});
    testing::WidgetFinder widgets;
    h.frame();
    h.app().ui.toast.reset();
    h.app().show_error("입차표 인쇄 실패: 프린터 COM3 을 못 열었어요");
    h.app().show_info("마감했어요");
    const auto shown = [&] {
        widgets.clear();
        h.frame();
        std::vector<std::string> texts;
        for (const auto& [label, rect] : widgets.all()) {
            if (!label.starts_with("toast:")) continue;
            texts.push_back(label.substr(6));
            const ImRect strip = toast_strip(h.app());
            EXPECT_TRUE(strip.Contains(rect)) << label << " stands outside the strip";
        }
        return texts;
    };
    EXPECT_EQ(shown(), std::vector<std::string>{"마감했어요"});
    h.advance_seconds(4.9);
    EXPECT_EQ(shown(), std::vector<std::string>{"마감했어요"});
    h.advance_seconds(0.2);
    EXPECT_EQ(shown(), std::vector<std::string>{"입차표 인쇄 실패: 프린터 COM3 을 못 열었어요"});
    h.advance_seconds(7.5);
    EXPECT_EQ(shown(), std::vector<std::string>{"입차표 인쇄 실패: 프린터 COM3 을 못 열었어요"});
    h.advance_seconds(0.6);
    EXPECT_TRUE(shown().empty());
}

// A server may answer with any text: a toast of 20,000 characters is cut with
// an ellipsis on a character boundary instead of overflowing the toolkit.
TEST(Frame, AToastOfTwentyThousandCharactersIsCutAndDrawn) {
    AppHarness h;
    h.frame();
    std::string text;
    for (int i = 0; i < 20000; ++i) text += (i % 2 ? "가" : "x");
    h.app().show_error(text);
    h.frames(2);
    ASSERT_TRUE(h.app().ui.toast);
    const std::string& shown = h.app().ui.toast->text;
    EXPECT_EQ(char_count(shown), kBoundedTextChars);
    EXPECT_TRUE(shown.ends_with("…"));
    EXPECT_TRUE(text.starts_with(shown.substr(0, shown.size() - std::string("…").size())));
    // Cut when drawn, also when it skipped the App's door, and so is a banner line.
    h.app().ui.toast->text = text;
    h.app().ui.banner = text;
    h.frames(2);
}

// 10,000 short lines (50 KB) pass the character bound as 150 lines: the
// lines are bounded too, so the toast stays low in the window, clear of the top bar.
TEST(Frame, AToastOfTenThousandShortLinesKeepsItsFirstLines) {
    AppHarness h;
    testing::WidgetFinder widgets;
    h.frame();
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "오류\n";
    h.app().show_error(text);
    h.frame();
    ASSERT_TRUE(h.app().ui.toast);
    EXPECT_EQ(h.app().ui.toast->text, "오류\n오류\n오류\n오류…");
    const std::vector<std::string> shown = widgets.starting_with("toast:");
    ASSERT_EQ(shown.size(), 1u);
    const ImRect rect = widgets.rect(shown.front());
    EXPECT_LT(rect.GetHeight(), 200.0f);
    EXPECT_GT(rect.Min.y, h.window().size().y / 2);
    // Cut when drawn too, also when it skipped the App's door.
    h.app().ui.toast->text = text;
    widgets.clear();
    h.frame();
    EXPECT_LT(widgets.rect("toast:" + text).GetHeight(), 200.0f);
    // A few lines are kept as they are.
    h.app().show_error("첫 줄\n둘째 줄\n셋째 줄\n넷째 줄");
    EXPECT_EQ(h.app().ui.toast->text, "첫 줄\n둘째 줄\n셋째 줄\n넷째 줄");
}

TEST(Frame, ToastsLeaveAfterFiveWholeSecondsOrEightForErrors) {
    struct Case {
        bool error;
        double last_shown;  // seconds after showing: still drawn
        double gone;        // removed in the first frame at this time
    };
    for (const Case& c : {Case{false, 4.999, 5.0}, Case{true, 7.999, 8.0}}) {
        AppHarness h;
        h.frame();
        if (c.error) h.app().show_error("안 됐어요");
        else h.app().show_info("됐어요");
        h.advance_seconds(c.last_shown);
        h.frame();
        EXPECT_TRUE(h.app().ui.toast) << c.error;
        h.advance_seconds(c.gone - c.last_shown);
        h.frame();
        EXPECT_FALSE(h.app().ui.toast) << c.error;
    }
}

TEST(Frame, ANewToastRestartsTheCount) {
    AppHarness h;
    h.frame();
    h.app().show_info("처음");
    h.advance_seconds(4);
    h.app().show_info("다음");
    h.advance_seconds(4);
    h.frame();
    ASSERT_TRUE(h.app().ui.toast);
    EXPECT_EQ(h.app().ui.toast->text, "다음");
}

TEST(Frame, AtMostOneSecondBetweenFramesAndBackToBackOnlyWhileAScriptRuns) {
    AppHarness idle;
    idle.frame();
    EXPECT_LE(idle.window().repaint_within(), 1.0);
    EXPECT_FALSE(idle.window().repaint_now());

    AppHarness scripted({.script = "wait:3"});
    int back_to_back = 0;
    for (int i = 0; i < 40; ++i) {
        scripted.frame();
        back_to_back += scripted.window().repaint_now() ? 1 : 0;
    }
    // 20 frames of the starting wait, then the step itself: the last scripted frame.
    EXPECT_EQ(back_to_back, 21);
    EXPECT_TRUE(scripted.app().script.steps.empty());
}

TEST(Frame, ListsAreReadAgainEvery30WholeSecondsWhenTheDataMayHaveChanged) {
    AppHarness h;
    h.frames(2);
    const std::uint64_t start = h.app().lists.data_generation;
    // Nothing changed: the timer starts over without a read.
    h.advance_seconds(30);
    h.frame();
    EXPECT_EQ(h.app().lists.data_generation, start);
    EXPECT_EQ(h.app().timers.last_refresh, clock::mono_millis());

    // A car entered through another connection to the file.
    {
        Result<Store> other = Store::open(h.data_dir());
        ASSERT_TRUE(other);
        ASSERT_TRUE(other->insert_entry("1234", "", other->stores(false).front(), "", "2026-12-11 09:00:30"));
    }
    h.advance_seconds(29.999);
    h.frame();
    EXPECT_EQ(h.app().lists.data_generation, start);
    h.advance_seconds(0.001);
    h.frame();
    EXPECT_EQ(h.app().lists.data_generation, start + 1);
    EXPECT_EQ(h.app().lists.parked.size(), 1u);
    h.frame();
    EXPECT_EQ(h.app().lists.data_generation, start + 1);
}

TEST(Frame, TheRetentionPurgeWaitsUntilTheFirstFrameIsDrawnThenTheDailyBackupFollows) {
    AppHarness h;
    h.answer_at_once();  // the purge runs within the frame that starts it
    auto backups = std::make_shared<std::atomic<int>>(0);
    h.services.worker.backup_database = [backups](const std::filesystem::path&, std::string_view,
                                                  bool) -> Result<BackupReport> {
        ++*backups;
        return BackupReport{{"copy"}, {}};
    };
    std::int64_t old = 0;
    {
        Result<Store> store = Store::open(h.data_dir());
        ASSERT_TRUE(store);
        Result<std::int64_t> id = store->insert_entry("1234", "", store->stores(false).front(), "",
                                                      "2025-01-02 10:00:00");
        ASSERT_TRUE(id);
        ASSERT_TRUE(store->void_entry(*store->park_by_id(*id), ""));
        old = *id;
    }
    h.frame();
    EXPECT_TRUE(h.app().store.park_by_id(old));
    EXPECT_TRUE(h.app().upkeep.purge_pending);
    h.frame();
    EXPECT_FALSE(h.app().store.park_by_id(old));
    EXPECT_FALSE(h.app().upkeep.purge_pending);
    EXPECT_FALSE(h.app().threads.purge);
    // The backup was queued after the purge answered: once the worker has run it, it was the only one.
    EXPECT_TRUE(testing::wait_until([&] { return *backups != 0; }, std::chrono::seconds(120), std::chrono::milliseconds(1)));
    EXPECT_EQ(*backups, 1);
}

TEST(Frame, UpdateChecksStartAt31SecondsThenEvery21601AndNotDuringAScript) {
    AppHarness h;
    int checks = 0;
    h.services.check_for_update = [&](const std::filesystem::path&) -> UpdateCheckResult {
        ++checks;
        return UpdateUpToDate{};
    };
    h.answer_at_once();
    h.frame();
    h.advance_seconds(30.999);
    h.frame();
    EXPECT_EQ(checks, 0);
    h.advance_seconds(0.001);
    h.frame();
    EXPECT_EQ(checks, 1);
    h.frame();  // the answer is taken: no check runs, the status line says so
    EXPECT_EQ(h.app().update_state.update_status, "12-11 09:00 최신이에요");
    h.advance_seconds(21600);
    h.frame();
    EXPECT_EQ(checks, 1);
    h.advance_seconds(1);
    h.frame();
    EXPECT_EQ(checks, 2);

    // A waiting update stops the timer.
    h.app().update_state.update_offer = UpdateOffer{"0.3.0", "", {}};
    h.advance_seconds(30000);
    h.frame();
    EXPECT_EQ(checks, 2);

    AppHarness scripted({.script = "wait:1000"});
    int script_checks = 0;
    scripted.services.check_for_update = [&](const std::filesystem::path&) -> UpdateCheckResult {
        ++script_checks;
        return UpdateUpToDate{};
    };
    scripted.frame();
    scripted.advance_seconds(100);
    scripted.frames(3);
    EXPECT_EQ(script_checks, 0);
}

TEST(Frame, AFailedUpdateCheckOnlyChangesTheStatusLine) {
    AppHarness h;
    h.services.check_for_update = [](const std::filesystem::path&) -> UpdateCheckResult {
        return UpdateFailed{"연결 안 됨: 시간 초과"};
    };
    h.answer_at_once();
    h.frame();
    h.app().ui.toast.reset();
    h.app().start_update_check();
    h.frame();
    EXPECT_EQ(h.app().update_state.update_status, "12-11 09:00 연결 안 됨: 시간 초과");
    EXPECT_FALSE(h.app().ui.toast);
    EXPECT_FALSE(h.app().threads.update_receiver);
}

}  // namespace
}  // namespace pomi
