// A file system that dates writes by a clock moving in ticks of milliseconds
// (ramfs; ext4 and tmpfs before Linux 6.13) gives a copy made over the open
// file in the same tick as the program's last write to it the same time. Of
// the same size, the time was all that could tell: the next save must still
// be refused, and nothing of it go into the copy. Runs on a ramfs mounted in
// a mount namespace of its own, as root; skipped where that is not allowed.
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>

#include "store_fixture.h"
#include "tests/support/file_text.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;

enum class Outcome { Refused = 0, Saved = 1, WroteIntoCopy = 2, NoRamfs = 77, NeverInOneTick = 78, SetUpFailed = 79 };

[[noreturn]] void end_with(Outcome outcome) { ::_exit(static_cast<int>(outcome)); }

std::int64_t coarse_now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool checkpoint(Store& store) {
    int frames = 0, copied = 0;
    return sqlite3_wal_checkpoint_v2(sqlite_handle(store_db(store)), "main", SQLITE_CHECKPOINT_FULL, &frames,
                                     &copied) == SQLITE_OK;
}

// In a child of its own: the program writes the file (a checkpoint) and a
// copy of the same size goes over it in place in the same tick, tried until
// both fall in one tick; then one more save.
[[noreturn]] void same_tick_child(const fs::path& root) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", root.c_str(), "ramfs", 0, nullptr) != 0)
        end_with(Outcome::NoRamfs);
    for (int attempt = 0; attempt < 50; ++attempt) {
        const fs::path data = root / std::to_string(attempt);
        const fs::path file = data / kDatabaseFileName;
        auto store = Store::open(data);
        if (!store) end_with(Outcome::SetUpFailed);
        const StoreRow at = store->stores(false).front();
        for (int i = 0; i < 10; ++i)
            if (!store->insert_entry(std::to_string(1000 + i), "", at, "", "2026-11-22 09:00:00")) end_with(Outcome::SetUpFailed);
        if (!checkpoint(*store)) end_with(Outcome::SetUpFailed);
        const std::string copy = testing::read_file(file);
        if (!store->insert_entry("2000", "", at, "", "2026-11-22 09:00:00")) end_with(Outcome::SetUpFailed);
        const std::int64_t before = coarse_now();
        if (!checkpoint(*store)) end_with(Outcome::SetUpFailed);
        const bool same_size = fs::file_size(file) == copy.size();
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(copy.data(), static_cast<std::streamsize>(copy.size()));
        if (!same_size || coarse_now() != before) continue;
        if (store->insert_entry("3000", "", at, "", "2026-11-22 09:00:00")) end_with(Outcome::Saved);
        store = Result<Store>(refuse("closed"));
        end_with(testing::read_file(file) == copy ? Outcome::Refused : Outcome::WroteIntoCopy);
    }
    end_with(Outcome::NeverInOneTick);
}

TEST(OverwrittenInTheSameTick, ACopyOfTheSameSizeDatedAsTheProgramsLastWriteIsRefused) {
    TempDir dir;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) same_tick_child(dir.path());
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    switch (static_cast<Outcome>(WEXITSTATUS(status))) {
        case Outcome::Refused: break;
        case Outcome::NoRamfs: GTEST_SKIP() << "no ramfs in a mount namespace of its own here (root only)";
        case Outcome::Saved: FAIL() << "a save after the copy was reported saved";
        case Outcome::WroteIntoCopy: FAIL() << "the program wrote into the copy put in place";
        case Outcome::NeverInOneTick: FAIL() << "no try had the checkpoint and the copy in one tick of the clock";
        default: FAIL() << "setting up failed (" << WEXITSTATUS(status) << ")";
    }
}

}  // namespace
}  // namespace pomi::test
