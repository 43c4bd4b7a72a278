// What the program makes is rwx------ / rw------- whatever the umask, and no
// link placed at a name it writes is ever followed.
#include "platform/new_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/durable_file.h"
#include "platform/error_text.h"
#include "platform/owner_only_file.h"
#include "tests/support/file_mode.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

// Each umask pass gets a fresh TempDir, so folders made in one pass are never there in the next.
// The masks run from none to 0277, which takes the owner's own write bit away, so any 0700 or 0600
// seen must be set by the code and not left by the mask.
TEST(PrivateModes, FoldersAndFilesAreTheOwnersWhateverTheUmask) {
    for (const mode_t mask : {0000, 0022, 0077, 0277}) {
        test::TempDir dir;
        fs::create_directory(dir.path() / "kept");
        fs::permissions(dir.path() / "kept", fs::perms(0755));
        test::ScopedUmask umask(mask);
        const fs::path folder = dir.path() / "kept" / "data" / "backup";
        ASSERT_FALSE(make_private_folders(folder)) << mask;
        EXPECT_EQ(test::mode_of(folder), 0700) << mask;
        EXPECT_EQ(test::mode_of(folder.parent_path()), 0700) << mask;
        EXPECT_EQ(test::mode_of(dir.path() / "kept"), 0755) << mask;  // there before: left alone

        // All three ways of making a file inside the private folder must give 0600 under every
        // mask, including 0277.
        ASSERT_TRUE(write_file_replacing(folder / "a.csv", "x")) << mask;
        EXPECT_EQ(test::mode_of(folder / "a.csv"), 0600) << mask;
        ASSERT_TRUE(create_new_owner_only_file(folder / "b.db")) << mask;
        EXPECT_EQ(test::mode_of(folder / "b.db"), 0600) << mask;
        ASSERT_TRUE(create_owner_only_file(folder / "c.db")) << mask;
        EXPECT_EQ(test::mode_of(folder / "c.db"), 0600) << mask;
    }
}

// The plain folder "data" and the link target "Documents" are both opened to 0777, and "update" is
// a directory link to Documents.
TEST(PrivateModes, AFolderLeftOpenIsTheOwnersAgainButALinkIsNotFollowed) {
    test::TempDir dir;
    const fs::path open = dir.path() / "data";
    const fs::path elsewhere = dir.path() / "Documents";
    fs::create_directories(open);
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(elsewhere, dir.path() / "update");
    for (const fs::path& folder : {open, elsewhere}) fs::permissions(folder, fs::perms::all);

    for (const fs::path& folder : {open, dir.path() / "update", dir.path() / "missing"}) make_folder_private_again(folder);
    EXPECT_EQ(test::mode_of(open), 0700);
    EXPECT_EQ(test::mode_of(elsewhere), 0777);
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
    EXPECT_TRUE(is_plain_folder(open));
    // is_plain_folder says no to a link even when it names a folder, unlike fs::is_directory,
    // which follows links.
    EXPECT_FALSE(is_plain_folder(dir.path() / "update"));
}

// The test runs only when /dev/shm has a different st_dev from the temp folder, so the target
// really is on another file system.
TEST(NewFilePlace, ATargetOnAnotherFileSystemIsSaidInKoreanAndLeavesNothing) {
    test::TempDir dir;
    const fs::path other = "/dev/shm";
    struct stat here {}, there {};
    if (::stat(dir.path().c_str(), &here) != 0 || ::stat(other.c_str(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at " << other;
    // The pid in the name keeps runs that share /dev/shm from using the same target.
    const fs::path target = other / ("pomi-new-file-test-" + std::to_string(::getpid()));
    {
        // The temporary is made inside dir, so placing it at a target in /dev/shm crosses devices.
        Result<NewFile> file = NewFile::create(dir.path(), "PomiParking-0.3.0.exe");
        ASSERT_TRUE(file);
        const Status placed = file->place(target);
        ASSERT_FALSE(placed);
        // The failure text must begin with the OtherDisk kind's text, and nothing may be left at
        // the target.
        EXPECT_TRUE(placed.error().text().starts_with(error_kind_text(ErrorKind::OtherDisk))) << placed.error().text();
        EXPECT_FALSE(fs::exists(target));
    }  // its temporary file goes with it
    // The NewFile was never placed, so leaving scope removes its temporary and the folder ends
    // empty.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(NoLinkFollowed, ALinkAtTheTargetIsReplacedAndTheFileItNamesKept) {
    test::TempDir dir;
    const fs::path victim = dir.path() / "victim.txt";
    std::ofstream(victim) << "kept";
    // One pass uses a symlink at the target and one a hard link, both to victim. Writing must
    // replace the name itself and never write through it.
    for (const bool hard : {false, true}) {
        const fs::path target = dir.path() / "report.csv";
        // The previous pass's link is removed first, because create_hard_link fails on a name that
        // already exists.
        fs::remove(target);
        if (hard) fs::create_hard_link(victim, target);
        else fs::create_symlink(victim, target);
        ASSERT_TRUE(write_file_replacing(target, "new")) << hard;
        EXPECT_EQ(testing::read_file(victim), "kept") << hard;
        EXPECT_EQ(testing::read_file(target), "new") << hard;
        EXPECT_FALSE(fs::is_symlink(target)) << hard;
        // Both counts are 1: replacing the entry broke the hard link, so report.csv no longer
        // shares victim's inode.
        EXPECT_EQ(test::links_of(target), 1u) << hard;
        EXPECT_EQ(test::links_of(victim), 1u) << hard;
    }
}

TEST(NoLinkFollowed, ALinkWhereAFileIsMadeIsRefusedOrLeftAlone) {
    test::TempDir dir;
    const fs::path victim = dir.path() / "victim.txt";
    std::ofstream(victim) << "kept";
    const fs::path dangling = dir.path() / "nowhere.txt";
    fs::create_symlink(victim, dir.path() / "records.db-wal");
    fs::create_symlink(dangling, dir.path() / "copy.db");
    // A symlink naming an existing file is refused with exactly link_refused_error of the link's
    // own path, and victim is not opened through it.
    const Status side = create_owner_only_file(dir.path() / "records.db-wal");
    ASSERT_FALSE(side);
    EXPECT_EQ(side.error(), link_refused_error(dir.path() / "records.db-wal"));
    EXPECT_FALSE(create_new_owner_only_file(dir.path() / "copy.db"));
    EXPECT_FALSE(fs::exists(dangling));
    std::ofstream(dir.path() / "plain.db") << "x";
    // Even a plain existing file is refused by create_new_owner_only_file. create_owner_only_file
    // instead leaves an existing plain file as it is.
    EXPECT_FALSE(create_new_owner_only_file(dir.path() / "plain.db"));  // made new, or not at all

    // Leftovers of a name are removed by name: a link among them is left, and what it names too.
    fs::create_symlink(victim, dir.path() / ".update-download.Ab12Cd.part");
    // Both names fit the temporary pattern. Create removes the hard-link name, which drops only
    // that name, so victim keeps "kept". It leaves the symlink where it is.
    fs::create_hard_link(victim, dir.path() / ".update-download.Ef34Gh.part");
    ASSERT_TRUE(NewFile::create(dir.path(), "update-download"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / ".update-download.Ab12Cd.part"));
    EXPECT_FALSE(fs::exists(dir.path() / ".update-download.Ef34Gh.part"));
    EXPECT_EQ(testing::read_file(victim), "kept");
}

}  // namespace
}  // namespace pomi::platform
