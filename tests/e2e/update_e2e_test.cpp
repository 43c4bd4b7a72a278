// The self-update of the real program: the online test build asks a local
// HTTPS server (test authority, verification on) for the update list,
// downloads and verifies the signed new version (a copy of the test build
// itself), and its test script applies it. The new program starts with
// "--updated", waits for the lock, takes it over and runs; the backup and the
// audit row of the update are in the database folder.
#include "tests/e2e/e2e_harness.h"

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/printer_pty.h"
#include "tests/e2e/processes.h"
#include "tests/e2e/settings.h"
#include "tests/e2e/update_server.h"
#include "tests/support/file_text.h"

namespace pomi::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testing::read_file;

ino_t inode_of(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The process holding the flock of `file`, from /proc/locks; -1 when none.
pid_t lock_holder(const fs::path& file) {
    const ino_t inode = inode_of(file);
    std::istringstream locks(read_file("/proc/locks"));
    for (std::string line; std::getline(locks, line);) {
        // "1: FLOCK  ADVISORY  WRITE 4711 00:2a:123456 0 EOF"
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, device;
        fields >> number >> kind >> mode >> access >> pid >> device;
        const std::size_t colon = device.rfind(':');
        if (kind == "FLOCK" && colon != std::string::npos && device.substr(colon + 1) == std::to_string(inode))
            return static_cast<pid_t>(std::stol(pid));
    }
    return -1;
}

TEST(UpdateE2E, AppliedUpdateReplacesTheProgramAndTheNewOneTakesOverTheLock) {
    const std::string new_version = read_file(POMI_TEST_BUILD_EXE);
    ASSERT_FALSE(new_version.empty());
    UpdateServer online(new_version);

    PomiFolder folder(POMI_TEST_BUILD_EXE);
    const ino_t before = inode_of(folder.program());
    Launch launch;
    launch.env = online.environment();
    launch.script = update_script("shot:updated|quit");
    Process old = folder.start(launch);

    // The new program, started by the old one, is not our child: look for it,
    // also after the old one ended (until it has started, a new process shows
    // its parent's command line).
    const std::vector<std::string> started{folder.program().string(), "--updated"};
    std::optional<Found> updated;
    const auto until = std::chrono::steady_clock::now() + 600s;  // the old one's whole script comes first
    while (!updated && std::chrono::steady_clock::now() < until) {
        updated = find_process([&](const auto& args) { return args == started; }, old.pid());
        if (!updated) std::this_thread::sleep_for(20ms);
    }
    if (!updated) {
        const Outcome first = old.wait();
        std::string seen;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) seen += entry.path().string() + "\n";
        FAIL() << "no new program was started; exit " << first.exit_code << ", hits " << online.lists() << "/"
               << online.downloads() << "\n" << first.output << seen;
    }
    const Outcome first = old.wait();
    EXPECT_EQ(first.exit_code, 0) << first.output;

    // With the old program gone, the new one takes the single-instance lock
    // and runs its window.
    const fs::path lock = folder.path() / "run" / "Local-PomiParking2.lock";
    pid_t holder = -1;
    for (auto end = std::chrono::steady_clock::now() + 240s;
         holder != updated->pid && alive(updated->pid) && std::chrono::steady_clock::now() < end;) {
        holder = lock_holder(lock);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(holder, updated->pid) << "the new program did not take the lock";
    EXPECT_TRUE(folder.wait_for(folder.shots() / "updated.bmp", 240s)) << "the new program did not run its script";

    ASSERT_TRUE(ends_within(updated->pid, 240s)) << "the new program did not end";

    // The executable was replaced by the download; its start cleared the old copy.
    EXPECT_NE(inode_of(folder.program()), before);
    EXPECT_EQ(read_file(folder.program()), new_version);
    EXPECT_FALSE(fs::exists(folder.path() / "old.exe"));
    EXPECT_TRUE(fs::exists(folder.data() / "update" / "PomiParking-0.3.0.exe"));
    EXPECT_EQ(online.downloads(), 1);
    EXPECT_EQ(online.lists(), 2);

    // A time-stamped copy of the database, and one audit row for the update.
    EXPECT_TRUE(has_stamped_backup(folder.data())) << "no backup before the update";
    EXPECT_EQ(update_audit_rows(folder.database()), kOneUpdateRow);
}


// An entry's ticket is still printing to a printer that takes nothing when
// the update is applied: the old copy ends without a box (a box would keep
// its ending mark, and the new copy waiting for it, until someone clicks),
// and the new copy runs at once and shows what the old one could not print
// in its banner line.
TEST(UpdateE2E, APrintoutLeftFailingAtTheUpdateIsShownByTheNewCopyNotInABoxOfTheOld) {
    const std::string new_version = read_file(POMI_TEST_BUILD_EXE);
    ASSERT_FALSE(new_version.empty());
    UpdateServer online(new_version);
    PrinterPty printer;
    ASSERT_FALSE(printer.device().empty());
    ASSERT_TRUE(printer.stop());

    PomiFolder folder(POMI_TEST_BUILD_EXE);
    ASSERT_NO_FATAL_FAILURE(write_settings(folder.data(), {{"print_ticket", "1"}, {"port", printer.device()}}));
    Launch launch;
    launch.env = online.environment();
    // The car enters once the offer is downloaded, right before the update is
    // applied: its ticket (which gives up after about ten seconds) is still
    // being written when the old copy ends, however slow the machine was to
    // fetch the offer. The new copy runs the same steps: the car is parked by
    // then, so its number opens that car's exit dialog instead.
    launch.script = "updatecheck|waitfor:updatechecked|type:5610|key:Enter|waitfor:dialog|key:1|key:Enter|"
                    "applyupdate|key:Escape|wait:10|shot:updated|quit";
    launch.display = sized_display(1280, 720);
    Process old = folder.start(launch);

    const std::vector<std::string> started{folder.program().string(), "--updated"};
    std::optional<Found> updated;
    for (const auto until = std::chrono::steady_clock::now() + 600s; !updated && std::chrono::steady_clock::now() < until;) {
        updated = find_process([&](const auto& args) { return args == started; }, old.pid());
        if (!updated) std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(updated) << "no new program was started\n" << old.output_now();
    // Nobody clicks: the new copy runs its script while the old one ends by itself.
    EXPECT_TRUE(folder.wait_for(folder.shots() / "updated.bmp", 240s))
        << "the new program did not run; the old one says:\n" << old.output_now();
    const Outcome first = old.wait(60s);
    EXPECT_FALSE(first.timed_out) << "the old copy did not end by itself:\n" << first.output;
    EXPECT_EQ(first.exit_code, 0) << first.output;
    ASSERT_TRUE(ends_within(updated->pid, 240s)) << "the new program did not end";

    // The ticket never printed; the new copy shows the old one's notice in
    // the banner line under the top bar, and keeps its file until the
    // attendant closes it there (nobody did).
    EXPECT_TRUE(fs::exists(folder.data() / "pomi-parking-notice.txt"));
    const Bmp shot = read_bmp(folder.shots() / "updated.bmp");
    EXPECT_NE(shot.rgb(830, 84), shot.rgb(830, 300)) << "no banner line in the new copy; the old one said:\n"
                                                     << first.output;
}

}  // namespace
}  // namespace pomi::e2e
