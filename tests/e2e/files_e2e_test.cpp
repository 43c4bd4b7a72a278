// What the program finds in and around its data folder at start: folders an
// earlier version left open, a linked download folder, a loose umask, a link
// at a screenshot's name.
#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/x_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/file_mode.h"
#include "tests/support/file_text.h"

namespace pomi::e2e {
namespace {

namespace fs = std::filesystem;

TEST(FilesE2E, OpenFoldersAreClosedAgainAndALinkedUpdateFolderIsLeftAlone) {
    PomiFolder folder;
    const fs::path home = folder.path() / "home";
    const fs::path reports = home / "Documents" / "포미주차" / "장표";
    const fs::path documents = folder.path() / "Documents";
    for (const fs::path& made : {folder.data() / "backup", reports, documents}) fs::create_directories(made);
    for (const char* name : {"장부.xlsx", "notes.txt", "PomiParking-0.1.0.exe"}) std::ofstream(documents / name) << "keep";
    fs::create_directory_symlink(documents, folder.data() / "update");
    for (const fs::path& open : {folder.data(), folder.data() / "backup", reports, documents})
        fs::permissions(open, fs::perms::all);
    // A link at the screenshot's name is replaced, never written through.
    fs::create_directories(folder.shots());
    std::ofstream(documents / "decoy.bmp") << "keep";
    fs::create_symlink(documents / "decoy.bmp", folder.shots() / "home.bmp");

    test::ScopedUmask loose(0);
    Launch launch;
    launch.script = "shot:home|quit";
    launch.env = {{"HOME", home.string()}};
    const Outcome run = folder.start(launch).wait();
    ASSERT_FALSE(run.timed_out) << run;
    EXPECT_EQ(run.exit_code, 0) << run;

    for (const fs::path& own : {folder.data(), folder.data() / "backup", reports})
        EXPECT_EQ(test::mode_of(own), 0700) << own;
    // The link's target is not the program's: neither its files nor its access change.
    EXPECT_EQ(test::mode_of(documents), 0777);
    for (const char* name : {"장부.xlsx", "notes.txt", "PomiParking-0.1.0.exe", "decoy.bmp"})
        EXPECT_EQ(testing::read_file(documents / name), "keep") << name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.shots() / "home.bmp")));
    // The screenshot is the owner's alone whatever the umask.
    EXPECT_EQ(test::mode_of(folder.shots() / "home.bmp"), 0600);
}

// A program in a folder so deep that the records could not be kept there:
// the start says so, with a short folder of this system as the example,
// before it makes the data folder or its lock.
TEST(FilesE2E, ADataFolderPathTooLongIsRefusedBeforeTheFolderOrItsLockIsMade) {
    PomiFolder folder;
    fs::path deep = folder.path();
    while (deep.string().size() < 460) deep /= std::string(60, 'd');
    fs::create_directories(deep);
    fs::copy_file(folder.program(), deep / "pomi");
    const fs::path run = folder.path() / "run";
    fs::create_directories(run);
    // Without a display the box's text goes to standard error.
    const std::string said = output_of("sh -c 'cd \"" + deep.string() + "\" && exec env -i XDG_RUNTIME_DIR=\"" +
                                       run.string() + "\" ASAN_OPTIONS=detect_leaks=0 ./pomi 2>&1'");
    EXPECT_NE(said.find("폴더 경로가 너무 길어요. 포미 주차 폴더를 더 짧은 경로(예: ~/포미주차)로"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(deep / "data")) << said;
}

}  // namespace
}  // namespace pomi::e2e
