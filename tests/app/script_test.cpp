// The test-script mode: reading steps and arguments, the timing of steps and
// what each command does inside a frame.
#include "app/script.h"
#include "core/src/clock.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>

namespace pomi {
namespace {

using testing::AppHarness;
using testing::HarnessOptions;

TEST(ScriptText, StepsSplitIntoCommandAndArgument) {
    struct Case {
        const char* step;
        const char* command;
        const char* argument;
    };
    for (const Case& c : {Case{"quit", "quit", ""}, Case{"type:12:34", "type", "12:34"},
                          Case{"shot:", "shot", ""}, Case{"", "", ""}, Case{":x", "", "x"}}) {
        const ScriptStep s = parse_step(c.step);
        EXPECT_EQ(s.command, c.command) << c.step;
        EXPECT_EQ(s.argument, c.argument) << c.step;
    }
}

TEST(ScriptText, WaitReadsAnUnsigned32BitNumberElseTen) {
    struct Case {
        const char* argument;
        std::uint32_t frames;
    };
    for (const Case& c : {Case{"0", 6}, Case{"5", 5}, Case{"+5", 5}, Case{"-5", 10}, Case{" 5", 10},
                          Case{"5 ", 10}, Case{"abc", 10}, Case{"", 10}, Case{"+", 10},
                          Case{"4294967295", 4294967295u}, Case{"4294967296", 10}, Case{"0007", 7}}) {
        EXPECT_EQ(wait_frames(c.argument), c.frames) << '"' << c.argument << '"';
    }
}

TEST(ScriptText, PauseArgumentsAreMillisecondsUpToAMinute) {
    for (const auto& [argument, millis] : {std::pair<const char*, std::int64_t>{"400", 400}, {"0", 0}, {"60000", 60000},
                                           {"99999", 60000}, {"123456", 500}, {"", 500}, {"-1", 500}, {"4s", 500}}) {
        EXPECT_EQ(pause_millis(argument), millis) << '"' << argument << '"';
    }
}

TEST(ScriptText, ShotNamesThatWouldLeaveTheFolderAreRefused) {
    for (const char* name : {"home", "홈 화면", "a.b", "...", ""}) EXPECT_TRUE(is_safe_shot_name(name)) << name;
    for (std::string_view name : {std::string_view("."), std::string_view(".."), std::string_view("../x"),
                                  std::string_view("a/b"), std::string_view("a\\b"), std::string_view("a\0b", 3)}) {
        EXPECT_FALSE(is_safe_shot_name(name)) << name;
    }
}

// The frame numbers in which the script ran a step (the steps list got shorter).
std::vector<int> step_frames(AppHarness& h, int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
        const std::size_t before = h.app().script.steps.size();
        const int n = h.frame();
        if (h.app().script.steps.size() < before) out.push_back(n);
    }
    return out;
}

TEST(Script, StepsRunFromFrame21SevenFramesApartAndWaitStepsWaitTheirCount) {
    AppHarness plain({.script = "tab:x|tab:x|tab:x"});
    EXPECT_EQ(step_frames(plain, 50), (std::vector<int>{21, 28, 35}));

    // wait:3 → the next step 4 frames later; wait:0 waits 6, like any other step.
    AppHarness waits({.script = "wait:3|tab:x|wait:0|tab:x|wait:junk|tab:x"});
    EXPECT_EQ(step_frames(waits, 80), (std::vector<int>{21, 25, 32, 39, 46, 57}));

    // An empty value is one empty step: 20 frames of waiting, then the script is over.
    AppHarness empty({.script = ""});
    EXPECT_EQ(step_frames(empty, 30), (std::vector<int>{21}));
}

TEST(Script, TypedTextAndKeysGoThroughTheInputLayerInTheSameFrame) {
    // Two digits: Enter then only asks for all four, so no dialog takes the next keys.
    AppHarness h({.script = "type:12|key:Enter|key:Escape|key:NoSuchKey"});
    h.frames(21);
    ASSERT_EQ(h.actions().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(h.actions()[i].get<Action::Digit>()->digit, "12"[i]);
    h.frames(7);
    ASSERT_EQ(h.actions().size(), 1u);
    EXPECT_TRUE(h.actions()[0].get<Action::Confirm>());
    h.frames(7);
    ASSERT_EQ(h.actions().size(), 1u);
    EXPECT_TRUE(h.actions()[0].get<Action::Clear>());
    h.frames(7);
    EXPECT_TRUE(h.actions().empty());
}

TEST(Script, TabAndThemeArgumentsAreComparedExactly) {
    struct Case {
        const char* step;
        Screen screen;
    };
    for (const Case& c : {Case{"tab:close", Screen::Closing}, Case{"tab:search", Screen::Search},
                          Case{"tab:admin", Screen::Admin}, Case{"tab:Search", Screen::Home}, Case{"tab", Screen::Home}}) {
        AppHarness h({.script = std::string("tab:admin|") + c.step});
        h.frames(28);
        EXPECT_EQ(h.app().ui.screen, c.screen) << c.step;
    }
    struct Theme {
        const char* step;
        int theme;
    };
    for (const Theme& t : {Theme{"theme:A", 2}, Theme{"theme:C", 1}, Theme{"theme:B", 0}, Theme{"theme:AB", 0},
                           Theme{"theme:a", 0}, Theme{"theme", 0}}) {
        AppHarness h({.script = t.step});
        h.frames(21);
        ASSERT_EQ(h.actions().size(), 1u) << t.step;
        EXPECT_EQ(h.actions()[0].get<Action::SetTheme>()->theme, t.theme) << t.step;
    }
}

// A step after "waitfor:<state>" runs only once the state holds, however many
// frames and seconds that takes; after 300 s unreached the script goes on.
TEST(Script, WaitforHoldsTheNextStepUntilItsStateHolds) {
    struct Case {
        const char* state;
        std::function<void(App&)> reach;  // empty: never reached
    };
    const Case cases[] = {
        {"toast", [](App& app) { app.show_info("됐어요"); }},
        {"updatechecked",
         [](App& app) {
             app.update_state.last_update_check = clock::mono_millis();
             app.threads.update_receiver.reset();
         }},
        {"dialog", [](App& app) { app.ui.dialog = HandoverDialog{}; }},
    };
    for (const Case& c : cases) {
        AppHarness h({.script = std::string("waitfor:") + c.state + "|tab:close"});
        if (c.reach) {
            h.frames(60);
            clock::advance(60'000);
            h.frames(10);
            EXPECT_EQ(h.app().ui.screen, Screen::Home) << c.state << ": ran before its state";
            c.reach(h.app());
        }
        for (int i = 0; i < 30 && h.app().ui.screen != Screen::Closing; ++i) {
            h.frame();
            clock::advance(50);
        }
        EXPECT_EQ(h.app().ui.screen, Screen::Closing) << c.state;
    }

    // A toast shown before the step does not count.
    AppHarness early({.script = "wait:1|waitfor:toast|tab:close"});
    early.app().show_info("먼저");
    clock::advance(1);
    early.frames(60);
    EXPECT_EQ(early.app().ui.screen, Screen::Home);

    // Never reached: after 300 s the script goes on.
    AppHarness never({.script = "waitfor:toast|tab:close"});
    never.frames(30);
    clock::advance(299'000);
    never.frames(10);
    EXPECT_EQ(never.app().ui.screen, Screen::Home);
    clock::advance(2'000);
    never.frames(10);
    EXPECT_EQ(never.app().ui.screen, Screen::Closing);
}

// A state no part of the program knows (a typing slip in a test's script)
// never passes as reached: the script ends there, the program closes, and
// standard error says why; a state a feature registered is known.
TEST(Script, WaitforAnUnknownStateEndsTheScriptAndSaysSo) {
    for (const char* state : {"nosuchstate", "Toast", "toast ", ""}) {
        AppHarness h({.script = std::string("waitfor:") + state + "|tab:close"});
        ::testing::internal::CaptureStderr();
        h.frames(60);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(h.app().ui.screen, Screen::Home) << state;
        EXPECT_TRUE(h.window().closed()) << state;
        EXPECT_NE(said.find("script: waitfor:" + std::string(state) + " is no state of this program"),
                  std::string::npos)
            << said;
    }
    AppHarness h({.script = "waitfor:idle|tab:close"});
    h.frames(60);
    EXPECT_FALSE(h.window().closed());
}

// "idle" holds once the worker has finished every job and its answer shows:
// a print the printer is still busy with keeps the next step back however
// many frames pass, and the step after it sees the print's toast.
TEST(Script, WaitforIdleHoldsTheStepUntilThePrintIsDoneAndItsToastShows) {
    AppHarness h({.script = "waitfor:idle|tab:close"});
    auto released = std::make_shared<std::atomic<bool>>(false);
    h.services.worker.send_to_printer = [released](const PrinterTarget&, const std::string&) -> Status {
        while (!released->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return refuse("용지가 없어요");
    };
    h.app().threads.job_sender.send(PrintJob{PrinterTarget{}, "bytes", std::nullopt, "인쇄 실패: "});
    h.frames(200);
    EXPECT_EQ(h.app().ui.screen, Screen::Home) << "ran while the print was held";

    released->store(true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (h.app().ui.screen != Screen::Closing && std::chrono::steady_clock::now() < until) {
        h.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(h.app().ui.screen, Screen::Closing);
    ASSERT_TRUE(h.app().ui.toast);
    EXPECT_EQ(h.app().ui.toast->text, "인쇄 실패: 용지가 없어요");
}

// What the program saw goes to standard error, for the messages of failed
// end-to-end runs: the status of an answered update check, and the newest
// toast when a waitfor gives up.
TEST(Script, WaitforSaysWhatTheProgramSaw) {
    AppHarness checked({.script = "waitfor:updatechecked|tab:close"});
    checked.frames(30);
    checked.app().update_state.update_status = "확인 못 함: 서버에 연결하지 못했어요";
    checked.app().update_state.last_update_check = clock::mono_millis();
    checked.app().threads.update_receiver.reset();
    ::testing::internal::CaptureStderr();
    checked.frames(3);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "script: update check: 확인 못 함: 서버에 연결하지 못했어요\n"),
              std::string::npos);

    AppHarness never({.script = "waitfor:dialog|tab:close"});
    never.frames(30);
    clock::advance(299'500);
    never.app().show_error("마스터 확인 실패: 서버에 연결하지 못했어요");
    clock::advance(1'000);
    ::testing::internal::CaptureStderr();
    never.frames(10);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("script: waitfor:dialog not reached in 300 s; last message: 마스터 확인 실패: 서버에 연결하지 못했어요\n"),
              std::string::npos)
        << said;
}

std::vector<unsigned char> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Script, ShotWaitsForItsImageAndQuitWaitsForTheShot) {
    AppHarness h({.script = "shot:one|shot:two|quit", .window_size = ImVec2(1280, 720)});
    int close_frame = 0;
    for (int n = 1; n <= 60 && close_frame == 0; ++n) {
        h.frame();
        if (h.window().closed()) close_frame = n;
    }
    // shot in 21 (image saved in 22), shot in 28, quit in 35.
    EXPECT_EQ(close_frame, 35);
    const std::filesystem::path shots = h.dir() / "shots";
    for (const char* name : {"one.bmp", "two.bmp"}) {
        const std::vector<unsigned char> bmp = read_file(shots / name);
        ASSERT_EQ(bmp.size(), 54u + 1280u * 3u * 720u) << name;
        EXPECT_EQ(bmp[18] | bmp[19] << 8, 1280);
        EXPECT_EQ(bmp[22] | bmp[23] << 8, 720);
    }
    EXPECT_EQ(h.window().commands_seen(WindowCommand::Screenshot), 2);
}

TEST(Script, OfTwoImagesInOneFrameTheFirstIsSavedAndTheSecondDropped) {
    AppHarness h;
    h.frame();
    h.app().script.pending_shot = "pair";
    h.window().deliver_image(ScreenImage{3, 2, std::vector<std::uint8_t>(24, 9)});
    h.window().deliver_image(ScreenImage{5, 5, std::vector<std::uint8_t>(100, 9)});
    h.frame();
    const std::vector<unsigned char> bmp = read_file(h.dir() / "shots" / "pair.bmp");
    ASSERT_EQ(bmp.size(), 54u + 12u * 2u);
    EXPECT_EQ(bmp[18], 3);
    EXPECT_FALSE(h.app().script.pending_shot);
}

TEST(Script, AnImageNobodyAskedForIsDroppedAndUnsafeNamesTakeNoShot) {
    AppHarness h({.script = "shot:../escape|shot:a/b|shot:."});
    h.frames(40);
    EXPECT_EQ(h.window().commands_seen(WindowCommand::Screenshot), 0);
    EXPECT_FALSE(std::filesystem::exists(h.dir() / "escape.bmp"));
    EXPECT_FALSE(std::filesystem::exists(h.dir() / "shots"));
}

}  // namespace
}  // namespace pomi
