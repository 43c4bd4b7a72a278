// The single-instance lock: one holder per session and per data folder, never
// inherited by a started program, and a missing run-time folder is no other copy.
#include "platform/instance_lock.h"

#include "platform/error_text.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/within_ceiling.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

// A fresh folder of this test, and the lock variables pointed at places in it.
class InstanceLock : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pomi-lock-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "run");
        fs::create_directories(dir_ / "tmp");
        fs::create_directories(data());
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("TMPDIR");
        fs::remove_all(dir_);
    }
    fs::path data() const { return dir_ / "data"; }
    Result<bool> take() const { return try_single_instance(data()); }
    fs::path temp_lock() const { return dir_ / "tmp" / ("Local-PomiParking2-" + std::to_string(::getuid()) + ".lock"); }

    fs::path dir_;
};

TEST_F(InstanceLock, TheFirstTakerHoldsItAndAStartedProgramDoesNotInheritIt) {
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    EXPECT_EQ(instance_lock_paths(), (std::vector<fs::path>{dir_ / "run" / "Local-PomiParking2.lock", temp_lock()}));

    EXPECT_EQ(take(), true);
    EXPECT_EQ(take(), false);  // a second taker, even in the same process
    EXPECT_FALSE(fs::exists(temp_lock()));    // the run-time folder held it
    EXPECT_TRUE(fs::exists(data() / kDataFolderLockName));

    // A child lists its open files: the lock file is not among them.
    const fs::path out = dir_ / "fds.txt";
    const std::string command = "ls -l /proc/self/fd/ > " + out.string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::stringstream listing;
    listing << in.rdbuf();
    EXPECT_EQ(listing.str().find("PomiParking2"), std::string::npos) << listing.str();
}

TEST_F(InstanceLock, AMissingRunTimeFolderFallsBackToTheTemporaryFolder) {
    for (const char* runtime : {"/pomi-no-such-run-time-folder", "relative/run"}) {
        setenv("XDG_RUNTIME_DIR", runtime, 1);
        setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
        EXPECT_EQ(instance_lock_paths().back(), temp_lock()) << runtime;
    }
    setenv("XDG_RUNTIME_DIR", "/pomi-no-such-run-time-folder", 1);
    EXPECT_EQ(take(), true);
    EXPECT_TRUE(fs::exists(temp_lock()));
    EXPECT_EQ(take(), false);  // and the fallback lock counts for a second copy
}

TEST_F(InstanceLock, NoPlaceForTheLockIsAnErrorNotAnotherCopy) {
    setenv("XDG_RUNTIME_DIR", "/pomi-no-such-run-time-folder", 1);
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    fs::create_directories(temp_lock());  // a folder where the lock file belongs
    const Result<bool> held = take();
    ASSERT_FALSE(held.has_value());
    EXPECT_TRUE(held.error().text().starts_with("한 번만 켜지게 하는 잠금 파일을 만들지 못했어요.")) << held.error().text();
    EXPECT_NE(held.error().text().find("/pomi-no-such-run-time-folder/Local-PomiParking2.lock: "), std::string::npos);
    EXPECT_NE(held.error().text().find(temp_lock().string() + ": "), std::string::npos) << held.error().text();
    // The folder is said as what it is, in Korean, with the kind of the last reason.
    EXPECT_EQ(held.error().kind(), ErrorKind::NotAFile);
    EXPECT_NE(held.error().text().find(temp_lock().string() + ": " +
                                       std::string(error_kind_text(ErrorKind::NotAFile))),
              std::string::npos)
        << held.error().text();
}

TEST_F(InstanceLock, ASecondCopyOfTheDataFolderIsRefusedWhateverItsRunTimeFolder) {
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    EXPECT_EQ(take(), true);
    fs::create_directories(dir_ / "other-run");
    setenv("XDG_RUNTIME_DIR", (dir_ / "other-run").c_str(), 1);
    EXPECT_EQ(take(), false);
    // The session lock it took on the way is not kept: the next try in that
    // session meets only the data folder's lock again.
    EXPECT_EQ(take(), false);
    // And the session's lock still counts for another data folder.
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    fs::create_directories(dir_ / "data2");
    EXPECT_EQ(try_single_instance(dir_ / "data2"), false);
}

TEST_F(InstanceLock, LockFilesAreOwnerOnlyAndHeldUnderAStrictUmask) {
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    const mode_t old_mask = ::umask(0277);
    const Result<bool> first = take();
    const Result<bool> second = take();
    ::umask(old_mask);
    EXPECT_EQ(first, true);
    EXPECT_EQ(second, false);  // not passed on to the temporary folder
    EXPECT_FALSE(fs::exists(temp_lock()));
    for (const fs::path& file : {dir_ / "run" / "Local-PomiParking2.lock", data() / kDataFolderLockName})
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
}

TEST_F(InstanceLock, ALockFileThatIsThereButWillNotOpenIsAnErrorNotAPass) {
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    std::ofstream(dir_ / "elsewhere") << "";
    fs::create_symlink(dir_ / "elsewhere", dir_ / "run" / "Local-PomiParking2.lock");
    const Result<bool> held = take();
    ASSERT_FALSE(held.has_value()) << "taken: " << *held;
    EXPECT_NE(held.error().text().find((dir_ / "run" / "Local-PomiParking2.lock").string() + ": "), std::string::npos)
        << held.error().text();
    EXPECT_FALSE(fs::exists(temp_lock()));
}

// A file of another user at the lock's name opens, but its owner could hold
// the lock for good: an error, never "already running".
TEST_F(InstanceLock, AnotherUsersFileAtTheLocksNameIsAnError) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    const fs::path planted = dir_ / "run" / "Local-PomiParking2.lock";
    std::ofstream(planted) << "";
    fs::permissions(planted, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
    const Result<bool> held = take();
    ASSERT_FALSE(held.has_value()) << "taken: " << *held;
    EXPECT_NE(held.error().text().find(planted.string() + ": "), std::string::npos) << held.error().text();
}

// Whether another process could take the lock on `file` now (flock(1) in a
// child, which inherits none of this process's descriptors).
bool free_for_another(const fs::path& file) {
    return std::system(("flock -n '" + file.string() + "' true").c_str()) == 0;
}

TEST_F(InstanceLock, ReleasedLocksAreFreeAndTheEndingMarkShowsToOthersOnly) {
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    const fs::path session = dir_ / "run" / "Local-PomiParking2.lock";
    const fs::path data_lock = data() / kDataFolderLockName;
    const fs::path ending = data() / kEndingLockName;

    ASSERT_EQ(take(), true);
    EXPECT_FALSE(free_for_another(session));
    EXPECT_FALSE(free_for_another(data_lock));
    release_single_instance();
    EXPECT_TRUE(free_for_another(session));
    EXPECT_TRUE(free_for_another(data_lock));
    EXPECT_EQ(take(), true);  // taken again after the release
    release_single_instance();

    EXPECT_FALSE(another_copy_ending(data()));
    ASSERT_TRUE(hold_ending_mark(data()));
    EXPECT_TRUE(ending_mark_held());
    EXPECT_FALSE(another_copy_ending(data()));  // its own mark is no other copy
    EXPECT_FALSE(free_for_another(ending));     // held, and not inherited by a started program
    drop_ending_mark();
    EXPECT_FALSE(ending_mark_held());
    EXPECT_TRUE(free_for_another(ending));

    // Another holder of the mark: an open file description of its own.
    const int other = ::open(ending.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(another_copy_ending(data()));
    ::close(other);
    EXPECT_FALSE(another_copy_ending(data()));

    // Another holder of the data folder's lock: a copy runs there; this
    // process's own lock is none.
    EXPECT_FALSE(another_copy_running(data()));
    const int running = ::open(data_lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(another_copy_running(data()));
    ::close(running);
    EXPECT_FALSE(another_copy_running(data()));
    ASSERT_EQ(take(), true);
    EXPECT_FALSE(another_copy_running(data()));
    release_single_instance();

    // Neither check makes a lock file that is not there.
    fs::remove(ending);
    fs::remove(data_lock);
    EXPECT_FALSE(another_copy_ending(data()));
    EXPECT_FALSE(another_copy_running(data()));
    EXPECT_FALSE(fs::exists(ending));
    EXPECT_FALSE(fs::exists(data_lock));
}

// The data folder is made only once the session's lock is held: a copy
// refused there leaves nothing behind, and a folder that cannot be made is
// said so, not a lock file that is missing.
TEST_F(InstanceLock, TheDataFolderIsMadeOnlyByTheCopyThatHoldsTheSessionsLock) {
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    const fs::path missing = dir_ / "program" / "data";
    EXPECT_EQ(try_single_instance(missing), true);
    EXPECT_TRUE(fs::is_directory(missing));
    EXPECT_EQ(fs::status(missing).permissions(), fs::perms::owner_all);

    const fs::path second = dir_ / "second" / "data";
    EXPECT_EQ(try_single_instance(second), false);  // the session's lock is held above
    EXPECT_FALSE(fs::exists(dir_ / "second"));

    std::ofstream(dir_ / "file") << "";  // a file where a folder belongs
    fs::create_directories(dir_ / "run2");
    setenv("XDG_RUNTIME_DIR", (dir_ / "run2").c_str(), 1);
    const Result<bool> held = try_single_instance(dir_ / "file" / "data");
    ASSERT_FALSE(held.has_value()) << "taken: " << *held;
    EXPECT_EQ(held.error().text().rfind("data 폴더를 못 만듦: ", 0), 0u) << held.error().text();
}

// A pipe at a lock file's name, or a link to one, is refused at once with the
// reason: opening a pipe for reading would wait for a writer forever.
TEST_F(InstanceLock, APipeAtALockFilesNameIsRefusedAtOnce) {
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    const fs::path pipe = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        fs::path at;
        bool link;
        ErrorKind kind;
    };
    const Case cases[] = {
        {dir_ / "run" / "Local-PomiParking2.lock", false, ErrorKind::NotAFile},
        {data() / kDataFolderLockName, false, ErrorKind::NotAFile},
        {data() / kDataFolderLockName, true, ErrorKind::LinkInTheWay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.string() + (c.link ? " (a link)" : ""));
        if (c.link) fs::create_symlink(pipe, c.at);
        else ASSERT_EQ(::mkfifo(c.at.c_str(), 0600), 0);
        const std::optional<Result<bool>> held =
            test::answer_within_ceiling<Result<bool>>([this] { return take(); });
        ASSERT_TRUE(held.has_value()) << "still opening the lock file after " << test::kAnswerCeiling.count() << " s";
        ASSERT_FALSE(held->has_value()) << "taken: " << **held;
        EXPECT_EQ(held->error().kind(), c.kind) << held->error().text();
        EXPECT_NE(held->error().text().find(c.at.string() + ": "), std::string::npos) << held->error().text();
        fs::remove(c.at);
    }
}

}  // namespace
}  // namespace pomi::platform
