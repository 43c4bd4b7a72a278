// The real window: first start, screenshots, one copy at a time, the take-over after an update
// (a copy ending is waited for, one that runs on gets the warning after 20 s; a copy started by
// hand meanwhile waits too, and finds the update's new copy running).
#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/warning_box.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/instance_lock.h"

namespace pomi::e2e {
namespace {

// A copy whose window runs until it is closed; its screenshot says it is up
// (and from then on it takes SIGTERM as a close).
Process start_running_copy(PomiFolder& folder) {
    Launch up;
    up.script = "shot:up";
    Process copy = folder.start(up);
    EXPECT_TRUE(folder.wait_for(folder.shots() / "up.bmp")) << "the running copy did not start";
    return copy;
}

TEST(WindowE2E, AFirstStartCreatesTheDatabaseWithItsDefaultRows) {
    PomiFolder folder;
    const Outcome run = folder.run("quit");
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // Its last words: the exit code a test under Wine reads when the process was killed after it.
    EXPECT_TRUE(run.output.ends_with("script: exit 0\n")) << run.output;
    ASSERT_TRUE(std::filesystem::exists(folder.database()));
    EXPECT_EQ(query(folder.database(), "SELECT count(*) FROM stores"), (std::vector<std::vector<std::string>>{{"3"}}));
    EXPECT_EQ(query(folder.database(), "SELECT count(*) FROM users WHERE name='admin'")[0][0], "1");
    EXPECT_FALSE(std::filesystem::exists(folder.shots()));
}

TEST(WindowE2E, AShotThenQuitWritesABmpOfTheMaximisedWindow) {
    PomiFolder folder;
    const Outcome run = folder.run("shot:home|quit");
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const Bmp bmp = read_bmp(folder.shots() / "home.bmp");
    // Without a window manager the maximised window takes the whole screen.
    ASSERT_EQ(bmp.width(), kScreenWidth);
    ASSERT_EQ(bmp.height(), kScreenHeight);
    const std::uint32_t row = (3 * kScreenWidth + 3) / 4 * 4;
    ASSERT_EQ(bmp.bytes.size(), 54 + row * kScreenHeight);
    EXPECT_EQ(bmp.bytes[0], 'B');
    EXPECT_EQ(bmp.bytes[1], 'M');
    EXPECT_EQ(bmp.u32(2), bmp.bytes.size());
    EXPECT_EQ(bmp.u32(10), 54u);
    EXPECT_EQ(bmp.u32(14), 40u);
    EXPECT_EQ(bmp.u16(26), 1);
    EXPECT_EQ(bmp.u16(28), 24);
    EXPECT_EQ(bmp.u32(30), 0u);
    EXPECT_EQ(bmp.u32(34), row * kScreenHeight);
    EXPECT_EQ(bmp.u32(38), 2835u);
    // Drawn, not blank: the central panel's background of the receipt theme.
    EXPECT_EQ(bmp.rgb(200, 600), 0xF3F5F7u);
}

TEST(WindowE2E, WithoutOpenGl33TheWindowDrawsThroughSdlsRenderer) {
    PomiFolder folder;
    Launch launch;
    launch.script = "shot:home|quit";
    launch.env["MESA_GL_VERSION_OVERRIDE"] = "2.1";  // the driver offers no 3.3 core context
    const Outcome run = folder.start(launch).wait();
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("SDL 렌더러"), std::string::npos) << run.output;
    const Bmp bmp = read_bmp(folder.shots() / "home.bmp");
    ASSERT_EQ(bmp.width(), kScreenWidth);
    ASSERT_EQ(bmp.height(), kScreenHeight);
    EXPECT_EQ(bmp.rgb(200, 600), 0xF3F5F7u);
}

// Without a display SDL falls back to a driver that draws into memory: the
// program must say so and end, not run on with a window nobody can see.
TEST(WindowE2E, NoDisplayToReachEndsWithTheWindowErrorInsteadOfRunningUnseen) {
    PomiFolder folder;
    Launch launch;
    launch.script = "quit";
    launch.with_display = false;  // the warning then goes to standard error
    const Outcome run = folder.start(launch).wait();
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_NE(run.output.find("화면을 띄우지 못했어요"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("보이지 않는 드라이버"), std::string::npos) << run.output;
}

TEST(WindowE2E, ASecondCopyWarnsAndEndsWhileTheFirstRunsOn) {
    PomiFolder folder;
    Process first = start_running_copy(folder);
    ASSERT_FALSE(HasFailure());

    // One copy per data folder, also for a copy that sees another run-time folder.
    const std::filesystem::path other_run = folder.path() / "other-run";
    std::filesystem::create_directories(other_run);
    for (const std::string& run_time : {std::string(), other_run.string()}) {
        Launch second;
        second.with_display = false;  // the warning then goes to standard error
        if (!run_time.empty()) second.env = {{"XDG_RUNTIME_DIR", run_time}};
        const Outcome run = folder.start(second).wait();
        EXPECT_FALSE(run.timed_out) << run_time;
        EXPECT_EQ(run.exit_code, 0) << run_time;
        EXPECT_NE(run.output.find("포미 주차가 이미 켜져 있어요. 작업 표시줄에서 찾아 주세요."), std::string::npos)
            << run_time << ": " << run.output;
    }

    EXPECT_TRUE(first.running());
    first.close_window();
    const Outcome first_run = first.wait();
    EXPECT_EQ(first_run.exit_code, 0) << first_run.output;
}

// The ending mark an updating copy holds from before it starts the new one
// until its process ends, held here by the test for a copy that runs on: as
// an updating copy whose ending takes long on a slow machine.
class EndingMark {
public:
    explicit EndingMark(const std::filesystem::path& data)
        : fd_(::open((data / platform::kEndingLockName).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600)) {}
    ~EndingMark() { drop(); }
    bool held() const { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    void drop() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

TEST(WindowE2E, AnUpdatedStartWaitsForAnEndingOldCopyPastItsTwentySecondsThenTakesOver) {
    PomiFolder folder;
    Process old_copy = start_running_copy(folder);
    ASSERT_FALSE(HasFailure());
    EndingMark ending(folder.data());
    ASSERT_TRUE(ending.held());

    Launch updated;
    updated.args = {"--updated"};
    updated.script = "shot:new|quit";
    Process new_copy = folder.start(updated);
    // It says when it finds the lock held, and then it waits instead of ending,
    // past the 20 s it gives a copy that runs on.
    ASSERT_TRUE(new_copy.wait_for_output("이전 판이 끝나기를 기다리는 중이에요.")) << "the new copy did not wait for the old one";
    const auto said = std::chrono::steady_clock::now();
    EXPECT_FALSE(wait_until([&] { return !new_copy.running() || find_box(display()); }, std::chrono::seconds(25)))
        << "the new copy gave up on an ending old copy:\n" << new_copy.output_now();
    EXPECT_GE(std::chrono::steady_clock::now() - said, std::chrono::seconds(25));
    EXPECT_FALSE(std::filesystem::exists(folder.shots() / "new.bmp"));

    old_copy.close_window();
    EXPECT_EQ(old_copy.wait().exit_code, 0);
    ending.drop();
    const Outcome run = new_copy.wait();
    EXPECT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output.find("이미 켜져 있어요"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder.shots() / "new.bmp"));
}

// An updating copy that has closed its records and let go of its locks but
// has not yet ended (its mark held here by the test). A copy started by hand
// meanwhile waits for the mark without taking the free lock; the update's new
// copy, started later, takes it and shows what the ending copy left behind;
// the copy started by hand then finds it running, and never opened the records.
TEST(WindowE2E, ACopyStartedByHandWhileAnUpdatingCopyEndsWaitsAndFindsTheNewCopyRunning) {
    PomiFolder folder;
    const Outcome first = folder.run("quit");  // the records are there, and no copy runs
    ASSERT_EQ(first.exit_code, 0) << first;
    EndingMark ending(folder.data());
    ASSERT_TRUE(ending.held());

    constexpr const char* kWaiting = "이전 판이 끝나기를 기다리는 중이에요.";
    Launch by_hand;
    by_hand.with_display = false;  // its warning then goes to standard error
    by_hand.script = "shot:by-hand|quit";
    Process hand_copy = folder.start(by_hand);
    ASSERT_TRUE(wait_until([&] { return hand_copy.output_now().find(kWaiting) != std::string::npos || !hand_copy.running(); }))
        << "the copy started by hand did not wait";
    ASSERT_TRUE(hand_copy.running()) << "the copy started by hand did not wait:\n" << hand_copy.output_now();
    ASSERT_NE(hand_copy.output_now().find(kWaiting), std::string::npos) << hand_copy.output_now();

    // What the ending copy could not show, left as it ends.
    const std::filesystem::path notice = folder.data() / "pomi-parking-notice.txt";
    std::ofstream(notice) << "영수증 1장을 못 뽑았어요";
    Launch updated;
    updated.args = {"--updated"};
    updated.script = "shot:new";
    Process new_copy = folder.start(updated);
    // It holds the free lock once it says it waits.
    ASSERT_TRUE(new_copy.wait_for_output(kWaiting)) << "the new copy did not wait for the ending one";
    EXPECT_TRUE(hand_copy.running()) << hand_copy.output_now();
    ending.drop();

    ASSERT_TRUE(folder.wait_for(folder.shots() / "new.bmp")) << new_copy.output_now();
    // The notice stands in the new copy's banner; its file goes only when the attendant closes it there.
    EXPECT_TRUE(std::filesystem::exists(notice)) << "the notice's file went before anyone closed it";
    const Outcome hand_run = hand_copy.wait();
    EXPECT_FALSE(hand_run.timed_out) << hand_run;
    EXPECT_EQ(hand_run.exit_code, 0) << hand_run;
    EXPECT_NE(hand_run.output.find("포미 주차가 이미 켜져 있어요. 작업 표시줄에서 찾아 주세요."), std::string::npos)
        << hand_run;
    EXPECT_FALSE(std::filesystem::exists(folder.shots() / "by-hand.bmp"));

    EXPECT_TRUE(new_copy.running());
    new_copy.close_window();
    const Outcome new_run = new_copy.wait();
    EXPECT_EQ(new_run.exit_code, 0) << new_run;
    EXPECT_EQ(new_run.output.find("이미 켜져 있어요"), std::string::npos) << new_run;
}

TEST(WindowE2E, AnUpdatedStartWarnsAfterTwentySecondsWhenTheCopyHoldingTheLockRunsOn) {
    PomiFolder folder;
    Process running = start_running_copy(folder);
    ASSERT_FALSE(HasFailure());

    Launch updated;
    updated.args = {"--updated"};
    updated.with_display = false;  // the warning then goes to standard error
    const auto started = std::chrono::steady_clock::now();
    const Outcome run = folder.start(updated).wait();
    // 40 more tries, 500 ms apart: not less than 20 s, however fast the machine.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("이전 판이 끝나기를 기다리는 중이에요."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("포미 주차가 이미 켜져 있어요. 작업 표시줄에서 찾아 주세요."), std::string::npos)
        << run.output;

    EXPECT_TRUE(running.running());
    running.close_window();
    EXPECT_EQ(running.wait().exit_code, 0);
}

}  // namespace
}  // namespace pomi::e2e
