// The data folder's lock file on Windows is its owner's alone, whatever access
// list the folder passes on to what is made inside it.
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/error_text.h"
#include "platform/owner_only_file.h"
#include "tests/support/temp_dir.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

// Each case takes the locks in a child process of its own (a death test),
// which holds them until it ends: the session-wide name stays taken by the
// process that took it.
TEST(InstanceLockWindowsDeathTest, TheDataFolderLockIsItsOwnersAlone) {
    for (const bool left_by_earlier : {false, true}) {
        SCOPED_TRACE(left_by_earlier ? "a lock file an earlier version left" : "a new lock file");
        test::TempDir dir;
        const fs::path lock = dir.path() / kDataFolderLockName;
        std::ofstream(dir.path() / "plain.txt") << "";
        ASSERT_FALSE(is_owner_only(dir.path() / "plain.txt")) << "the folder passes on a list open to others";
        if (left_by_earlier) std::ofstream(lock) << "";
        EXPECT_EXIT(
            {
                // Another test program of this run may hold the session's name for a moment.
                Result<bool> taken = false;
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (taken && !*taken && std::chrono::steady_clock::now() < until) {
                    taken = try_single_instance(dir.path());
                    if (taken && !*taken) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                if (!taken) std::fprintf(stderr, "lock failed: %s\n", taken.error().text().c_str());
                else if (!*taken) std::fprintf(stderr, "another copy held the lock for 60 s\n");
                else std::fprintf(stderr, "owner only: %d\n", is_owner_only(lock) ? 1 : 0);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "owner only: 1");
    }
}

// A folder at a lock's name is told as what it is, as on the other systems,
// not as an access the account lacks (which would send the attendant to move
// the program's folder): for the data folder's lock and the ending mark.
TEST(InstanceLockWindowsDeathTest, AFolderAtALocksNameIsNoPlainFile) {
    test::TempDir dir;
    fs::create_directory(dir.path() / kDataFolderLockName);
    fs::create_directory(dir.path() / kEndingLockName);
    const std::string not_a_file(error_kind_text(ErrorKind::NotAFile));

    const Status mark = hold_ending_mark(dir.path());
    ASSERT_FALSE(mark);
    EXPECT_EQ(mark.error().kind(), ErrorKind::NotAFile) << mark.error().text();
    EXPECT_NE(mark.error().text().find(not_a_file), std::string::npos) << mark.error().text();
    EXPECT_FALSE(ending_mark_held());

    EXPECT_EXIT(
        {
            // Another test program of this run may hold the session's name for a moment.
            Result<bool> taken = false;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (taken && !*taken && std::chrono::steady_clock::now() < until) {
                taken = try_single_instance(dir.path());
                if (taken && !*taken) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (taken) std::fprintf(stderr, "no error: %d\n", *taken ? 1 : 0);
            else std::fprintf(stderr, "kind %d: %s\n", static_cast<int>(taken.error().kind()), taken.error().text().c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "kind " + std::to_string(static_cast<int>(ErrorKind::NotAFile)) + ": ");
}

}  // namespace
}  // namespace pomi::platform
