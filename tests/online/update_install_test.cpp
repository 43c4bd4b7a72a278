/*
 * Tests apply_update and cleanup_after_update against a temporary program folder. ProgramFolder
 * builds that folder with an old executable and a downloaded shell script that records its
 * arguments and open descriptors when started. It then copies the script's current digest and size
 * into the offer, as the update check would. The Install suite runs each case under both
 * ExecutableSwap modes. It checks that a successful swap starts the new file, and that every
 * listed failure leaves the old program runnable. Other tests plant a pipe or link at the
 * download's name, and check which old copies and downloads cleanup removes and which it keeps.
 */
#include "online/update_install.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <sstream>
#include <thread>

#include "online/signature.h"
#include "online/update_cleanup.h"
#include "online/update_download.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace pomi {
namespace {

namespace fs = std::filesystem;

using testing::read_file;

// Truncates and writes the text in binary mode, then sets permissions. The default owner_all makes
// the file executable, so callers pass narrower permissions for a file that must not be.
void write_file(const fs::path& path, const std::string& text, fs::perms perms = fs::perms::owner_all) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, perms);
}

// A program folder with a running stand-in executable and a downloaded new
// version that records how it was started: its arguments and open descriptors.
struct ProgramFolder {
    ProgramFolder() {
        // data/update must exist before the constructor writes the offer's file into it.
        fs::create_directories(program / "data" / "update");
        write_file(executable, kOldProgram);
        // The script writes its arguments to args.tmp and then renames it to args, so
        // started_args, which polls for a non-empty args, never reads a half-written line.
        write_file(offer.path,
                   "#!/bin/sh\nls /proc/$$/fd > '" + (dir.path() / "fds").string() + "'\necho \"$@\" > '" +
                       (dir.path() / "args.tmp").string() + "'\nmv '" + (dir.path() / "args.tmp").string() + "' '" +
                       (dir.path() / "args").string() + "'\n",
                   fs::perms::owner_read | fs::perms::owner_write);  // the download is not executable itself
        // Called last, so the offer carries the digest of the script exactly as written.
        note_checked();
    }

    // The offer as the update check leaves it: the size and digest of the file as it is now.
    void note_checked() {
        // When no digest comes back, for example because the file is gone, the offer keeps its
        // earlier sha256 and size.
        if (const std::optional<FileDigest> digest = digest_of_file(offer.path)) {
            offer.sha256 = digest->sha256;
            offer.size = digest->size;
        }
    }

    // The arguments the started program recorded; empty when it did not start at all.
    std::string started_args() const {
        (void)testing::wait_until([&] { return !read_file(dir.path() / "args").empty(); }, std::chrono::seconds(120),
                                  std::chrono::milliseconds(10));
        // The wait's result is ignored: after 120 s of polling every 10 ms this simply returns
        // whatever is there, empty if the program never started.
        return read_file(dir.path() / "args");
    }
    // Everything in the program folder besides the data folder.
    std::vector<std::string> program_files() const {
        std::vector<std::string> names;
        // Only the top level of the program folder is listed, so downloads under data/update never
        // show up here.
        for (const fs::directory_entry& entry : fs::directory_iterator(program))
            if (entry.path().filename() != "data") names.push_back(entry.path().filename().string());
        // Sorted so comparisons against fixed name lists do not depend on directory order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Contents of the running executable; the failure tests compare the executable against this to
    // prove it was put back.
    static constexpr const char* kOldProgram = "#!/bin/sh\necho old\n";
    test::TempDir dir;
    // Declared after dir because members initialize in declaration order, and this path is built
    // from dir.path().
    fs::path program = dir.path() / "program";
    fs::path executable = program / "pomi";
    // Starts with an empty digest and no recorded size; the constructor's note_checked fills both
    // from the file on disk.
    UpdateOffer offer{"0.3.0", "", program / "data" / "update" / "PomiParking-0.3.0.exe"};
};

// Both ways of putting the new file in place: the old one kept beside the
// running file (POSIX) and moved aside to free its name (Windows).
class Install : public ::testing::TestWithParam<platform::ExecutableSwap>, public ProgramFolder {};

// The name generator labels each instance KeepBeside or MoveAside, so a failing test shows which
// swap mode broke.
INSTANTIATE_TEST_SUITE_P(Swaps, Install,
                         ::testing::Values(platform::ExecutableSwap::KeepBeside, platform::ExecutableSwap::MoveAside),
                         [](const ::testing::TestParamInfo<platform::ExecutableSwap>& info) {
                             return info.param == platform::ExecutableSwap::KeepBeside ? "KeepBeside" : "MoveAside";
                         });

TEST_P(Install, ReplacesTheExecutableAndStartsItWithUpdatedAndNoInheritedDescriptors) {
    // Opened without O_CLOEXEC, so the started program inherits this descriptor unless
    // apply_update closes it. Requiring it to be at least 3 keeps it clear of stdin, stdout and
    // stderr.
    const int leaked = ::open("/dev/null", O_RDONLY);  // inheritable: no close-on-exec
    ASSERT_GE(leaked, 3);
    write_file(program / "old.exe", "an earlier old copy");

    // The descriptor stays open until apply_update returns, so it is open while the new program is
    // started.
    const Status installed = apply_update(offer, executable, GetParam());
    ::close(leaked);

    ASSERT_TRUE(installed) << installed.error().text();
    // echo ends the recorded arguments with a line feed, hence "--updated\n".
    EXPECT_EQ(started_args(), "--updated\n");
    EXPECT_EQ(read_file(executable), read_file(offer.path));
    EXPECT_EQ(read_file(program / "old.exe"), kOldProgram);
    EXPECT_TRUE(fs::exists(offer.path));  // copied, not moved
    // Only old.exe and pomi may remain, so no staged copy or moved-aside file is left behind.
    EXPECT_EQ(program_files(), (std::vector<std::string>{"old.exe", "pomi"}));
    std::istringstream fds(read_file(dir.path() / "fds"));
    std::vector<std::string> open_fds{std::istream_iterator<std::string>(fds), {}};
    // fds holds descriptor numbers as words. For example, if leaked is 3, the word "3" must not
    // appear, while "0" must appear exactly once, so stdin still reaches the new program.
    EXPECT_EQ(std::count(open_fds.begin(), open_fds.end(), std::to_string(leaked)), 0);
    EXPECT_EQ(std::count(open_fds.begin(), open_fds.end(), "0"), 1);
}

// Each case builds its own ProgramFolder, so what one case breaks cannot carry into the next.
TEST_P(Install, EveryFailurePutsTheRunningVersionBack) {
    const struct {
        const char* what;
        std::function<void(ProgramFolder&)> arrange;
        std::string error;
    } cases[] = {
        {"download deleted", [](ProgramFolder& t) { fs::remove(t.offer.path); }, "새 판을 두지 못했어요(되돌림): "},
        {"old copy cannot be kept", [](ProgramFolder& t) { fs::create_directories(t.program / "old.exe" / "busy"); },
         "지금 파일을 옮기지 못했어요: "},
        {"new version will not start",
         [](ProgramFolder& t) {
             // note_checked runs after the rewrite, so digest and size match and the failure must
             // come from starting the program, not from verification.
             write_file(t.offer.path, "\x7f" "garbage");
             t.note_checked();
         },
         "새 판을 켜지 못했어요: "},
        {"download replaced after the check", [](ProgramFolder& t) { write_file(t.offer.path, "#!/bin/sh\necho evil\n"); },
         kChangedSinceCheckText},
        {"download of another size", [](ProgramFolder& t) { t.offer.size += 1; }, kChangedSinceCheckText},
        {"offer without a digest", [](ProgramFolder& t) { t.offer.sha256.clear(); }, kChangedSinceCheckText},
    };
    for (const auto& c : cases) {
        ProgramFolder t;
        c.arrange(t);
        const Status installed = apply_update(t.offer, t.executable, GetParam());
        ASSERT_FALSE(installed) << c.what;
        // An expected text ending in ": " is a prefix. The actual message must start with it and
        // also be longer, i.e. carry some detail after it. Any other expected text must match
        // exactly.
        if (c.error.ends_with(": "))
            EXPECT_TRUE(installed.error().text().starts_with(c.error) && installed.error().text().size() > c.error.size())
                << c.what << ": " << installed.error().text();
        else
            EXPECT_EQ(installed.error().text(), c.error) << c.what;
        // Whatever failed, the executable must again hold the old program's bytes.
        EXPECT_EQ(read_file(t.executable), kOldProgram) << c.what;
        const std::vector<std::string> left = t.program_files();
        // old.exe may or may not remain, depending on how far the install got before failing.
        EXPECT_TRUE(left == std::vector<std::string>{"pomi"} || left == (std::vector<std::string>{"old.exe", "pomi"}))
            << c.what;
    }
    // With no executable path, the install is refused with a fixed message.
    EXPECT_EQ(apply_update(offer, std::nullopt, GetParam()), Status(refuse("실행 파일 위치를 알 수 없어요")));
}

// The waiting download is read without following a link or waiting on a
// pipe, and never past the verified size: anything else at its name is
// refused at once and nothing of it is kept.
TEST(InstallWaitingFile, APipeOrALinkAtItsNameIsRefusedAtOnce) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> plant;
    } cases[] = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to an endless file", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a link to the verified file",
         [](const fs::path& p) {
             // The verified bytes are moved once more, so the link points at a file with the right
             // content. The link must be refused anyway, not followed.
             fs::rename(p.string() + ".verified", p.string() + ".moved");
             fs::create_symlink(p.string() + ".moved", p);
         }},
    };
    for (const auto& c : cases) {
        ProgramFolder t;
        // Frees the download's name for the planted object while keeping the checked bytes nearby.
        fs::rename(t.offer.path, t.offer.path.string() + ".verified");
        c.plant(t.offer.path);
        // Runs on its own thread so a read blocked on the pipe can be caught by the timeout
        // instead of hanging the test.
        std::future<Status> installing = std::async(std::launch::async, [&t] {
            return apply_update(t.offer, t.executable, platform::ExecutableSwap::KeepBeside);
        });
        if (installing.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
            // A reader stuck on the pipe gets its end, so the test can finish.
            const int writer = ::open(t.offer.path.c_str(), O_WRONLY | O_NONBLOCK);
            // With O_NONBLOCK, opening the write end fails if no reader is waiting. If it
            // succeeds, closing it gives a blocked reader end-of-file.
            if (writer >= 0) ::close(writer);
            // The task holds t by reference, so it must finish before t goes out of scope at the
            // end of this iteration.
            installing.wait();
            ADD_FAILURE() << c.what << ": the install waited on it";
            continue;
        }
        EXPECT_EQ(installing.get(), Status(refuse(kChangedSinceCheckText))) << c.what;
        EXPECT_EQ(read_file(t.executable), ProgramFolder::kOldProgram) << c.what;
        // Nothing of the planted object is staged into the program folder: only pomi remains.
        EXPECT_EQ(t.program_files(), std::vector<std::string>{"pomi"}) << c.what;
    }
}

// With 0.2.0 as the current version, 0.2.0 (equal) and 0.1.9 are removed. The newer 0.3.0, the
// folder named like a download, notes.txt and the names not matching the download pattern all
// stay.
TEST(UpdateCleanup, RemovesOldCopyAndDownloadsNotNewerButNoFoldersAndNoOtherNames) {
    test::TempDir dir;
    const fs::path update = dir.path() / "data" / "update";
    fs::create_directories(update / "PomiParking-0.1.0.exe");  // a folder stays
    for (const char* name : {"PomiParking-0.2.0.exe", "PomiParking-0.1.9.exe", "PomiParking-0.3.0.exe", "notes.txt",
                             "PomiParking-PomiParking-0.4.exe.exe", ".PomiParking-0.3.0.exe.Ab12Cd"})
        write_file(update / name, "x");
    write_file(dir.path() / "old.exe", "x");
    // Partial downloads under data are removed both without and with a random part in the name.
    write_file(dir.path() / "data" / ".update-download.part", "half a download");  // earlier versions' name
    write_file(dir.path() / "data" / ".update-download.Ab12Cd.part", "half a download");
    fs::create_directories(dir.path() / "other" / "old.exe");

    // The executable is dir/pomi, so its old copy is looked for at dir/old.exe.
    cleanup_after_update(dir.path() / "data", dir.path() / "pomi", "0.2.0");
    cleanup_after_update(dir.path() / "data", dir.path() / "other" / "pomi", "0.2.0");

    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(update)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".PomiParking-0.3.0.exe.Ab12Cd", "PomiParking-0.1.0.exe",
                                              "PomiParking-0.3.0.exe", "PomiParking-PomiParking-0.4.exe.exe",
                                              "notes.txt"}));
    EXPECT_FALSE(fs::exists(dir.path() / "old.exe"));
    EXPECT_FALSE(fs::exists(dir.path() / "data" / ".update-download.part"));
    EXPECT_FALSE(fs::exists(dir.path() / "data" / ".update-download.Ab12Cd.part"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "other" / "old.exe"));

    // Without an update folder or an executable path, cleanup must create nothing; fs::is_empty
    // checks the whole temporary folder.
    test::TempDir empty;  // no folder `update`, no old copy: nothing happens
    cleanup_after_update(empty.path() / "data", empty.path() / "pomi", "0.2.0");
    cleanup_after_update(empty.path() / "data", std::nullopt, "0.2.0");
    EXPECT_TRUE(fs::is_empty(empty.path()));
}

// data/update is a symlink to a folder of user files, including one named like an old download.
// Every file and the link itself must survive.
TEST(UpdateCleanup, NeverListsOrDeletesThroughALinkedUpdateFolder) {
    test::TempDir dir;
    const fs::path documents = dir.path() / "Documents";
    fs::create_directories(documents);
    fs::create_directories(dir.path() / "data");
    for (const char* name : {"장부.xlsx", "notes.txt", "PomiParking-0.1.0.exe"}) write_file(documents / name, "keep");
    fs::create_directory_symlink(documents, dir.path() / "data" / "update");

    cleanup_after_update(dir.path() / "data", dir.path() / "pomi", "0.2.0");

    for (const char* name : {"장부.xlsx", "notes.txt", "PomiParking-0.1.0.exe"})
        EXPECT_EQ(read_file(documents / name), "keep") << name;
    EXPECT_TRUE(fs::is_symlink(dir.path() / "data" / "update"));
}

}  // namespace
}  // namespace pomi
