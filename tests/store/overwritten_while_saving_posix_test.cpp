// Reliability: a copy made over the records' file in place (`cp` keeps the
// file) at a random moment while a child process saves entries one after
// another, in half of the rounds with backups reading the file meanwhile.
// The child learns of the overwrite only from a mark the test leaves once it
// is done. After it no save and no backup is reported made, the file stays
// byte for byte what was put there (none of the program's pages went in, not
// at the saves, the backups, the checkpoints or the close), and the log the
// program wrote is kept, every byte, under the name the refusal gives.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <sqlite3.h>

#include "store/backup.h"
#include "store_fixture.h"
#include "tests/support/file_text.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSavesAfterTheMark = 3;

void say(int fd, const std::string& line) { (void)!::write(fd, line.data(), line.size()); }

std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// The child: saves entries until it has seen the mark and made
// kSavesAfterTheMark more tries, each reported ("E id" saved, "R text"
// refused; after the mark "S id" and "X text"); with `backups` a thread makes
// backups meanwhile ("B" made, "F" failed; begun after the mark "BA", "FA"), each
// copy checked whole ("BD" when not) and removed, so the next one reads the
// file again. Closes the store ("C") and ends.
[[noreturn]] void saving_child(const fs::path& data, const fs::path& mark, int fd, bool backups) {
    auto store = Store::open(data);
    if (!store) ::_exit(3);
    // The log moves into the file every few saves, so that the overwrite
    // also meets checkpoints.
    sqlite3_wal_autocheckpoint(sqlite_handle(store_db(*store)), 16);
    const StoreRow at = store->stores(false).front();
    std::atomic<bool> seen{false};
    std::atomic<bool> stop{false};
    std::thread backup_thread;
    if (backups)
        backup_thread = std::thread([&] {
            while (!stop) {
                const bool after = seen;
                auto made = backup_database(data, "", true);
                if (made) {
                    for (const fs::path& copy : backup_files(backup_folder(data))) {
                        if (records_in_sound_copy(copy) < 0) say(fd, "BD " + copy.string() + "\n");
                        std::error_code ec;
                        fs::remove(copy, ec);
                    }
                }
                say(fd, std::string(made ? "B" : "F") + (after ? "A" : "") +
                            (made ? "\n" : " " + one_line(made.error().text()) + "\n"));
            }
        });
    say(fd, "ready\n");
    for (int n = 0, after = 0; after < kSavesAfterTheMark; ++n) {
        if (!seen && fs::exists(mark)) seen = true;
        auto id = store->insert_entry(std::to_string(1000 + n % 9000), "", at, "", "2026-11-22 09:00:00");
        if (id) say(fd, std::string(seen ? "S " : "E ") + std::to_string(*id) + "\n");
        else say(fd, std::string(seen ? "X " : "R ") + one_line(id.error().text()) + "\n");
        if (seen) ++after;
    }
    stop = true;
    if (backup_thread.joinable()) backup_thread.join();
    store = Result<Store>(refuse("closed"));
    say(fd, "C\n");
    ::_exit(0);
}

struct Lines {
    int saved_after = 0;     // "S": reported saved after the mark
    int refused_after = 0;   // "X"
    int backups_after = 0;   // "BA": a backup begun after the mark reported made
    int backups = 0;         // backups tried
    int broken_copies = 0;   // "BD"
    bool closed = false;
    std::string refusal;     // the first refusal after the mark
};

Lines read_lines(const std::string& output) {
    Lines lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        const std::string head = line.substr(0, line.find(' '));
        if (head == "S") ++lines.saved_after;
        if (head == "X" && lines.refused_after++ == 0) lines.refusal = line.substr(2);
        if (head == "BA") ++lines.backups_after;
        if (head == "B" || head == "BA" || head == "F" || head == "FA") ++lines.backups;
        if (head == "BD") ++lines.broken_copies;
        if (head == "C") lines.closed = true;
    }
    return lines;
}

// The file beside `file` that the refusal names as where the log went.
std::optional<fs::path> named_log(const fs::path& file, const std::string& refusal) {
    const std::string log = side_file(file, "-wal").string();
    const std::size_t at = refusal.find(log + "-");
    if (at == std::string::npos) return std::nullopt;
    const std::size_t end = refusal.find(' ', at);
    return fs::path(refusal.substr(at, end == std::string::npos ? std::string::npos : end - at));
}

TEST(OverwrittenWhileSaving, NothingAfterACopyMadeOverTheFileIsSavedOrWrittenIntoIt) {
    std::mt19937 rng(20261216);
    constexpr int kRounds = 50;
    int refused = 0, with_backups = 0, logs_kept = 0, backups_tried = 0;
    std::uintmax_t largest_log = 0;
    for (int round = 0; round < kRounds; ++round) {
        const bool backups = round % 2 == 1;
        TempDir dir;
        const fs::path data = dir.path() / "data";
        const fs::path file = data / kDatabaseFileName;
        const fs::path mark = dir.path() / "overwritten";
        std::string put;
        {
            auto store = Store::open(data);
            ASSERT_TRUE(store.has_value()) << store.error().text();
            const StoreRow at = store->stores(false).front();
            for (int i = 0; i < 20; ++i) ASSERT_TRUE(store->insert_entry("0000", "", at, "", "2026-11-22 08:00:00"));
            auto copy = store->backup_now(true);
            ASSERT_TRUE(copy.has_value()) << copy.error().text();
            put = testing::read_file(*copy);
            fs::remove(*copy);
        }
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            saving_child(data, mark, fds[1], backups);
        }
        ::close(fds[1]);
        std::string output;
        char buf[4096];
        while (output.find("ready\n") == std::string::npos) {
            const ssize_t got = ::read(fds[0], buf, sizeof buf);
            ASSERT_GT(got, 0) << "the child ended before it saved: " << output;
            output.append(buf, static_cast<std::size_t>(got));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 300'001));
        std::error_code ec;
        std::uintmax_t log_size = fs::file_size(side_file(file, "-wal"), ec);
        if (ec) log_size = 0;
        {
            // As cp does: the same file, truncated and written again.
            const int out = ::open(file.c_str(), O_WRONLY | O_TRUNC);
            ASSERT_GE(out, 0);
            ASSERT_EQ(::write(out, put.data(), put.size()), static_cast<ssize_t>(put.size()));
            ::close(out);
        }
        std::ofstream(mark).put('x');
        for (ssize_t got; (got = ::read(fds[0], buf, sizeof buf)) > 0;) output.append(buf, static_cast<std::size_t>(got));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);

        SCOPED_TRACE("round " + std::to_string(round) + (backups ? " with backups" : ""));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        const Lines lines = read_lines(output);
        ASSERT_TRUE(lines.closed) << output;
        EXPECT_EQ(lines.saved_after, 0) << "saved after the overwrite";
        EXPECT_EQ(lines.refused_after, kSavesAfterTheMark);
        EXPECT_EQ(lines.backups_after, 0) << "a backup made after the overwrite";
        EXPECT_EQ(lines.broken_copies, 0) << "a backup kept a copy that is not whole";
        EXPECT_TRUE(testing::read_file(file) == put) << "the program wrote into the file put in place";
        const fs::path clean = dir.path() / "clean.db";
        fs::copy_file(file, clean);
        EXPECT_EQ(records_in_sound_copy(clean), 20);
        EXPECT_TRUE(!fs::exists(side_file(file, "-wal")) || fs::file_size(side_file(file, "-wal")) == 0)
            << "a log with frames is left beside the copy";
        const std::optional<fs::path> kept = named_log(file, lines.refusal);
        if (log_size > 0) {
            ASSERT_TRUE(kept.has_value()) << "the refusal does not say where the log went: " << lines.refusal;
            ASSERT_TRUE(fs::exists(*kept)) << *kept;
            EXPECT_GE(fs::file_size(*kept), log_size) << "frames of the log were lost";
            largest_log = std::max(largest_log, fs::file_size(*kept));
            ++logs_kept;
        }
        refused += lines.refused_after;
        with_backups += backups ? 1 : 0;
        backups_tried += lines.backups;
    }
    std::printf("overwrites: %d (%d with backups reading, %d backups tried), saves refused after them: %d, "
                "logs kept: %d (largest %ju bytes)\n",
                kRounds, with_backups, backups_tried, refused, logs_kept, largest_log);
}

}  // namespace
}  // namespace pomi::test
