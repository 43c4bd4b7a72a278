// Reliability: a writer killed with SIGKILL at random moments never loses a
// committed record and never leaves a record without its audit rows.
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "killed_child.h"
#include "store_fixture.h"
#include "tests/support/store_access.h"
#include "store/park_query.h"

extern char** environ;

namespace pomi::test {
namespace {

struct Reported {
    std::set<std::int64_t> entered;
    std::set<std::int64_t> settled;
};

// Starts the writer, lets it write for about `millis` after it reports ready,
// kills it with SIGKILL and returns what it reported.
Reported run_writer_and_kill(const std::filesystem::path& data, int millis) {
    const ChildRun run = run_and_kill(
        [&](int fd) -> pid_t {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
            posix_spawn_file_actions_addclose(&actions, fd);
            const std::string program = POMI_CRASH_WRITER;
            const std::string arg = data.string();
            char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(arg.c_str()), nullptr};
            pid_t pid = -1;
            const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
            posix_spawn_file_actions_destroy(&actions);
            EXPECT_EQ(rc, 0);
            return rc == 0 ? pid : -1;
        },
        "R 0\n", std::chrono::milliseconds(millis));
    EXPECT_TRUE(run.killed) << "the writer stopped by itself";
    const std::string& out = run.output;

    Reported r;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < 3 || line[0] == 'R') continue;
        const std::int64_t id = std::stoll(line.substr(2));
        (line[0] == 'E' ? r.entered : r.settled).insert(id);
    }
    return r;
}

TEST(CrashSafety, KilledWriterLosesNothingCommitted) {
    TempDir dir;
    const auto data = dir.path() / "data";
    { ASSERT_TRUE(Store::open(data).has_value()); }

    std::mt19937 rng(12345);
    Reported all;
    int kills = 0;
    // 40 kills, and more while the writer has settled too few cars to tell
    // (a busy machine lets it write less before each kill), up to 200.
    while (kills < 40 || (all.settled.size() <= 30 && kills < 200)) {
        const Reported r = run_writer_and_kill(data, 20 + static_cast<int>(rng() % 180));
        ++kills;
        all.entered.insert(r.entered.begin(), r.entered.end());
        all.settled.insert(r.settled.begin(), r.settled.end());

        auto store = Store::open(data);
        ASSERT_TRUE(store.has_value()) << "after kill " << kills << ": " << store.error().text();
        auto check = test::store_db(*store).prepare("PRAGMA integrity_check");
        ASSERT_TRUE(check && check->step().value_or(false));
        ASSERT_EQ(check->column_text(0), "ok") << "after kill " << kills;
        check = sql::Stmt{};

        for (std::int64_t id : all.entered) ASSERT_TRUE(store->park_by_id(id).has_value()) << id;
        for (std::int64_t id : all.settled) ASSERT_EQ(store->park_by_id(id)->status, ParkStatus::Out) << id;

        // Every record carries exactly the audit rows of its writes so far.
        for (const Park& p : query_parks(test::store_db(*store), "ORDER BY id")) {
            std::vector<std::string> whats;
            for (const ParkHistoryRow& h : store->park_history(p.id)) whats.push_back(h.what);
            const std::vector<std::string> want =
                p.status == ParkStatus::Out ? std::vector<std::string>{"입차", "출차"} : std::vector<std::string>{"입차"};
            ASSERT_EQ(whats, want) << "ticket " << p.id << " after kill " << kills;
        }
        EXPECT_EQ(test::store_db(*store).query_int("SELECT count(*) FROM audit WHERE park_id NOT IN (SELECT id FROM parks)")
                      .value()
                      .value(),
                  0);
    }
    std::printf("%d kills, %zu entries and %zu settlements reported\n", kills, all.entered.size(),
                all.settled.size());
    EXPECT_GT(all.settled.size(), 30u) << "the writer hardly committed anything in " << kills << " runs";
}

}  // namespace
}  // namespace pomi::test
