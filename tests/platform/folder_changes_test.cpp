// The watch on a folder's names that spares the database's per-commit check:
// quiet while nothing there is made, renamed or deleted, and watching again
// after each change it reported.
#include "platform/folder_changes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/support/temp_dir.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

// Whether `watch` answers `wanted` within 30 s (the system reports changes a
// moment after they happen).
bool answers(FolderChanges& watch, bool wanted) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (watch.may_have_changed() != wanted) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(FolderChanges, ReportsEachChangeOfANameOnce) {
    test::TempDir temp;
    const fs::path folder = fs::canonical(temp.path());  // a path through a link is never trusted
    const fs::path file = folder / "pomi-parking.db";
    std::ofstream(file) << "a";
    FolderChanges watch(folder);
    // A watch the system does not vouch for says "may have changed" from the start.
    if (watch.may_have_changed()) GTEST_SKIP() << folder << " is on a file system the watch does not vouch for";

    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a file made", [&] { std::ofstream(folder / "other.db") << "b"; }},
        {"a file renamed over the watched name", [&] { fs::rename(folder / "other.db", file); }},
        {"the file deleted", [&] { fs::remove(file); }},
        {"a folder made", [&] { fs::create_directory(folder / "backup"); }},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_TRUE(answers(watch, true)) << c.what << ": never reported";
        EXPECT_TRUE(answers(watch, false)) << c.what << ": still reported after it was seen";
    }
}

TEST(FolderChanges, AFolderThatCannotBeWatchedAlwaysMayHaveChanged) {
    test::TempDir dir;
    FolderChanges watch(dir.path() / "missing");
    EXPECT_TRUE(watch.may_have_changed());
    EXPECT_TRUE(watch.may_have_changed());
}

}  // namespace
}  // namespace pomi::platform
