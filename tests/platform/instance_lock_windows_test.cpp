// The data folder's lock file on Windows is its owner's alone, whatever access
// list the folder passes on to what is made inside it.
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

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

}  // namespace
}  // namespace pomi::platform
