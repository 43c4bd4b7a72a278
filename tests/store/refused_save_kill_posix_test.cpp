// Reliability: the records' file moved out of the folder under the running
// store while a backup reads from an older snapshot; the next save is refused,
// and the program is killed at any moment of what follows (at once, some
// milliseconds later, right before or after each side file's name goes).
// Every entry reported saved is in the moved file, read with the -wal that
// was left at its old place when one was.
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "killed_child.h"
#include "store_fixture.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;

constexpr int kBeforeTheReader = 10;  // saved before the backup's snapshot
constexpr int kAfterTheReader = 25;   // saved after it: in the -wal only

void say(int fd, const std::string& line) { (void)!::write(fd, line.data(), line.size()); }

// The child: saves entries, keeps a backup's connection reading from a
// snapshot taken in between, moves the file away, has the next save refused
// ("X"), lets the reader go after `reader_millis` and closes the store ("C"),
// then waits to be killed. With `traced` it stops for its tracer right before
// the refused save, and ends after the close.
[[noreturn]] void refused_save_child(const fs::path& data, const fs::path& moved, int fd, int reader_millis,
                                     bool traced) {
    auto store = Store::open(data);
    if (!store) ::_exit(3);
    store->relax_commit_sync();  // a kill, unlike a power cut, loses nothing the system was given
    const StoreRow at = store->stores(false).front();
    int n = 0;
    const auto enter = [&] {
        auto id = store->insert_entry(std::to_string(1000 + n++), "", at, "", "2026-11-22 09:00:00");
        if (!id) ::_exit(4);
        say(fd, "E " + std::to_string(*id) + "\n");
    };
    for (int i = 0; i < kBeforeTheReader; ++i) enter();
    auto reader = sql::Db::open_existing(data / kDatabaseFileName);
    if (!reader || !reader->exec("BEGIN") || !reader->query_int("SELECT count(*) FROM parks")) ::_exit(5);
    for (int i = 0; i < kAfterTheReader; ++i) enter();
    std::error_code ec;
    fs::rename(data / kDatabaseFileName, moved, ec);
    if (ec) ::_exit(6);
    if (traced) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
    }
    say(fd, "M\n");
    if (store->insert_entry("9999", "", at, "", "2026-11-22 09:30:00")) ::_exit(7);  // must be refused
    say(fd, "X\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(reader_millis));  // the backup reads on
    (void)reader->exec("COMMIT");
    reader = Result<sql::Db>(refuse("closed"));
    store = Result<Store>(refuse("closed"));
    say(fd, "C\n");
    if (traced) ::_exit(0);
    for (;;) ::pause();  // killed after the close too
}

std::set<std::int64_t> saved_ids(const std::string& output) {
    std::set<std::int64_t> ids;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("E ", 0) == 0) ids.insert(std::stoll(line.substr(2)));
    return ids;
}

#if defined(__x86_64__)
// Reads the NUL-terminated text at `address` of a stopped tracee.
std::string text_of(pid_t pid, unsigned long long address) {
    std::string out;
    for (int words = 0; words < 512; ++words) {
        errno = 0;
        const long word = ::ptrace(PTRACE_PEEKDATA, pid, address + 8 * words, nullptr);
        if (errno != 0) break;
        const char* bytes = reinterpret_cast<const char*>(&word);
        for (int i = 0; i < 8; ++i) {
            if (bytes[i] == '\0') return out;
            out.push_back(bytes[i]);
        }
    }
    return out;
}

// Runs the traced child until the system call that removes `name` (the
// `count`-th such call), and kills it right before (`after` false) or right
// after that call. False when the child ended without making the call.
bool kill_at_removal(pid_t pid, const std::string& name, bool after) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return false;  // its SIGSTOP
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    bool entering = true;
    bool at_target = false;
    int signal = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, signal) != 0) return false;
        signal = 0;
        if (::waitpid(pid, &status, 0) != pid || WIFEXITED(status) || WIFSIGNALED(status)) return false;
        if (!WIFSTOPPED(status)) continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status);  // the child's own signal goes on to it
            continue;
        }
        if (entering) {
            user_regs_struct regs{};
            ::ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
            unsigned long long path = 0;
            if (regs.orig_rax == SYS_unlink) path = regs.rdi;
            if (regs.orig_rax == SYS_unlinkat) path = regs.rsi;
            at_target = path != 0 && text_of(pid, path) == name;
            if (at_target && !after) break;
        } else if (at_target) {
            break;
        }
        entering = !entering;
    }
    ::kill(pid, SIGKILL);
    return true;
}
#endif

struct Round {
    TempDir dir;
    fs::path data = dir.path() / "data";
    fs::path file = data / kDatabaseFileName;
    fs::path moved = dir.path() / "moved.db";
};

// What the attendant does after the refusal: the moved file put back in its
// place (beside the -wal left there, if any). Every entry reported saved
// must read from it, and the file must be sound.
void expect_every_saved_entry(Round& round, const std::set<std::int64_t>& saved, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_GE(saved.size(), static_cast<std::size_t>(kBeforeTheReader + kAfterTheReader));
    ASSERT_FALSE(fs::exists(round.file)) << "something was made at the records' name";
    fs::rename(round.moved, round.file);
    auto store = Store::open(round.data);
    ASSERT_TRUE(store.has_value()) << store.error().text();
    std::size_t found = 0;
    for (const std::int64_t id : saved) found += store->park_by_id(id).has_value() ? 1 : 0;
    EXPECT_EQ(found, saved.size()) << "saved entries lost";
    auto check = store_db(*store).prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check.has_value());
    ASSERT_TRUE(check->step().value_or(false));
    EXPECT_EQ(check->column_text(0), "ok");
}

TEST(RefusedSaveKills, AKillAtAnyMomentAfterTheRefusalLosesNothingSaved) {
    std::mt19937 rng(20261216);
    int kills = 0;
    // At once, and at random moments up to 150 ms after the refusal, while
    // the backup still reads (0-100 ms) or after it let go.
    for (int i = 0; i < 60; ++i) {
        Round round;
        { ASSERT_TRUE(Store::open(round.data).has_value()); }
        const int reader_millis = static_cast<int>(rng() % 101);
        const auto after = std::chrono::microseconds(i < 10 ? 0 : rng() % 150'001);
        const ChildRun run = run_and_kill(
            [&](int fd) {
                const pid_t pid = ::fork();
                if (pid == 0) refused_save_child(round.data, round.moved, fd, reader_millis, false);
                return pid;
            },
            "X\n", after);
        ASSERT_NE(run.output.find("X\n"), std::string::npos) << "the save after the move was not refused";
        kills += run.killed ? 1 : 0;
        expect_every_saved_entry(round, saved_ids(run.output),
                                 "kill " + std::to_string(after.count()) + " us after the refusal, reader " +
                                     std::to_string(reader_millis) + " ms");
    }
#if defined(__x86_64__)
    // Right before and right after each side file's name goes, the backup
    // letting go at once or a little later.
    for (int i = 0; i < 40; ++i) {
        Round round;
        { ASSERT_TRUE(Store::open(round.data).has_value()); }
        const char* suffix = i % 2 ? "-shm" : "-wal";
        const bool after = (i / 2) % 2 == 1;
        const int reader_millis = (i / 4) % 2 ? 20 : 0;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            refused_save_child(round.data, round.moved, fds[1], reader_millis, true);
        }
        ::close(fds[1]);
        fs::path side = round.file;
        side += suffix;
        const bool reached = kill_at_removal(pid, side.string(), after);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::string output;
        char buf[4096];
        for (ssize_t got; (got = ::read(fds[0], buf, sizeof buf)) > 0;) output.append(buf, static_cast<std::size_t>(got));
        ::close(fds[0]);
        EXPECT_TRUE(reached) << suffix << " was never removed";
        kills += WIFSIGNALED(status) ? 1 : 0;
        expect_every_saved_entry(round, saved_ids(output),
                                 std::string(after ? "right after " : "right before ") + "removing " + suffix);
    }
#endif
    std::printf("refused-save kills: %d\n", kills);
}

}  // namespace
}  // namespace pomi::test
