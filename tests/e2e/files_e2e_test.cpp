// What the program finds in and around its data folder at start: folders an
// earlier version left open, a linked download folder, a strict or loose
// umask, a second copy started with other surroundings.
#include "tests/e2e/e2e_harness.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace pomi::e2e {
namespace {

namespace fs = std::filesystem;

fs::perms permissions_of(const fs::path& path) { return fs::symlink_status(path).permissions(); }

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets the umask for what this test starts and puts the old one back.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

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

    Umask loose(0);
    Launch launch;
    launch.script = "shot:home|quit";
    launch.env = {{"HOME", home.string()}};
    const Outcome run = folder.start(launch).wait();
    ASSERT_FALSE(run.timed_out) << run;
    EXPECT_EQ(run.exit_code, 0) << run;

    for (const fs::path& own : {folder.data(), folder.data() / "backup", reports})
        EXPECT_EQ(permissions_of(own), fs::perms::owner_all) << own;
    // The link's target is not the program's: neither its files nor its access change.
    EXPECT_EQ(permissions_of(documents), fs::perms::all);
    for (const char* name : {"장부.xlsx", "notes.txt", "PomiParking-0.1.0.exe", "decoy.bmp"})
        EXPECT_EQ(read_file(documents / name), "keep") << name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.shots() / "home.bmp")));
    // The screenshot is the owner's alone whatever the umask.
    EXPECT_EQ(permissions_of(folder.shots() / "home.bmp"), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(FilesE2E, ASecondCopyOfOneDataFolderIsRefusedWhateverItsRunTimeFolder) {
    PomiFolder folder;
    Launch up;
    up.script = "shot:up";
    Process first = folder.start(up);
    ASSERT_TRUE(folder.wait_for(folder.shots() / "up.bmp")) << "the first copy did not start";

    const fs::path other_run = folder.path() / "other-run";
    fs::create_directories(other_run);
    Launch second;
    second.with_display = false;  // the warning then goes to standard error
    second.env = {{"XDG_RUNTIME_DIR", other_run.string()}};
    const Outcome run = folder.start(second).wait();
    EXPECT_EQ(run.exit_code, 0) << run;
    EXPECT_NE(run.output.find("포미 주차가 이미 켜져 있어요."), std::string::npos) << run;

    EXPECT_TRUE(first.running());
    first.close_window();
    const Outcome first_run = first.wait();
    EXPECT_EQ(first_run.exit_code, 0) << first_run;
}

}  // namespace
}  // namespace pomi::e2e
