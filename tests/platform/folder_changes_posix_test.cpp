// What the Linux watch adds: a change is seen by the first look after the call
// that made it returned, a folder above the watched one renamed counts while
// other names there do not, and a path the watch cannot vouch for always may
// have changed.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/folder_changes.h"
#include "tests/support/temp_dir.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

class FolderChangesLinux : public ::testing::Test {
protected:
    test::TempDir temp;
    const fs::path top = fs::canonical(temp.path());
    const fs::path above = top / "above";
    const fs::path folder = above / "data";

    void SetUp() override {
        fs::create_directories(folder);
        std::ofstream(folder / "pomi-parking.db") << "a";
    }
};

TEST_F(FolderChangesLinux, AFolderOnTheWayRenamedCountsAndItsNeighboursDoNot) {
    const struct {
        const char* what;
        bool counts;
        std::function<void()> change;
    } cases[] = {
        {"a file made beside a folder above", false, [&] { std::ofstream(top / "note.txt") << "b"; }},
        {"a file beside the folder renamed", false, [&] { fs::rename(top / "note.txt", above / "note.txt"); }},
        {"the folder above renamed", true, [&] { fs::rename(above, top / "elsewhere"); }},
        {"the folder put back", true, [&] { fs::rename(top / "elsewhere", above); }},
        {"the watched folder renamed", true, [&] { fs::rename(folder, above / "data2"); }},
        {"another folder put in its place", true, [&] { fs::create_directory(folder); }},
    };
    FolderChanges watch(folder);
    // A watch the system does not vouch for says "may have changed" from the start.
    if (watch.may_have_changed()) GTEST_SKIP() << folder << " is on a file system the watch does not vouch for";
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(watch.may_have_changed(), c.counts) << c.what;
        EXPECT_FALSE(watch.may_have_changed()) << c.what << ": told again";
    }
}

TEST_F(FolderChangesLinux, APathThroughALinkAlwaysMayHaveChanged) {
    const fs::path link = top / "link";
    fs::create_directory_symlink(above, link);
    FolderChanges watch(link / "data");
    EXPECT_TRUE(watch.may_have_changed());
    EXPECT_TRUE(watch.may_have_changed());
}

}  // namespace
}  // namespace pomi::platform
