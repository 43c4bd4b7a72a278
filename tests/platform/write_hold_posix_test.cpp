// A copy made over a file in place while the program writes it waits for the
// program's write: it opens the file (with truncation) only once the program
// lets others in, so the two writes never mix.
#include "platform/write_hold.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

// Whether the system gives a write lease on a file in `dir` at all (leases
// may be switched off, or the file system give none).
bool leases_given(const fs::path& dir) {
    const fs::path probe = dir / "probe";
    std::ofstream(probe) << "x";
    const int fd = ::open(probe.c_str(), O_RDWR);
    const bool given = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    if (fd >= 0) ::close(fd);
    return given;
}

TEST(WriteHold, AnotherProgramsOpenWaitsUntilTheProgramLetsOthersIn) {
    test::TempDir dir;
    if (!leases_given(dir.path())) GTEST_SKIP() << "no write lease on this file system";
    const fs::path file = dir.path() / "기록.db";
    std::ofstream(file) << "before";
    const int fd = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(hold_others_off(fd)) << "the file's owner with the only descriptor open";

    const pid_t copier = ::fork();
    ASSERT_GE(copier, 0);
    if (copier == 0) {
        const int out = ::open(file.c_str(), O_WRONLY | O_TRUNC);
        ::_exit(out >= 0 && ::write(out, "theirs", 6) == 6 ? 0 : 1);
    }
    // The system tells the holder that another waits to open the file.
    while (::fcntl(fd, F_GETLEASE) == F_WRLCK) ::sched_yield();
    ASSERT_EQ(::pwrite(fd, "ours!!", 6, 0), 6);
    // Read through the held descriptor: an open of the test's own would wait too.
    char now[16] = {};
    EXPECT_EQ(::pread(fd, now, sizeof now, 0), 6) << "the copy truncated the file while the program wrote";
    EXPECT_EQ(std::string(now), "ours!!");
    let_others_in(fd);

    int status = 0;
    ASSERT_EQ(::waitpid(copier, &status, 0), copier);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(pomi::testing::read_file(file), "theirs");
    ::close(fd);
}

TEST(WriteHold, NoHoldWhileAnotherDescriptorHasTheFileOpenForWriting) {
    test::TempDir dir;
    if (!leases_given(dir.path())) GTEST_SKIP() << "no write lease on this file system";
    const fs::path file = dir.path() / "기록.db";
    std::ofstream(file) << "x";
    const int fd = ::open(file.c_str(), O_RDWR);
    const int other = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_GE(other, 0);
    EXPECT_FALSE(hold_others_off(fd));
    ::close(other);
    EXPECT_TRUE(hold_others_off(fd));
    let_others_in(fd);
    ::close(fd);
}

}  // namespace
}  // namespace pomi::platform
