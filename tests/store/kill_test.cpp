// Reliability: a backup or a retention purge killed with SIGKILL at random
// moments leaves no half-made copy under a backup name and no purge whose
// audit rows disagree with what went.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "park_rows.h"
#include "store/backup.h"
#include "killed_child.h"
#include "store_fixture.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/store_access.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;
using steady = std::chrono::steady_clock;

// Kill moments spread over one run of the work. The estimate of its length
// starts from a first full run and shrinks to any shorter run seen, so the
// kills keep falling inside the work on a machine whose speed varies.
class KillTimes {
public:
    explicit KillTimes(std::chrono::microseconds first_run) : estimate_(first_run) {}
    std::chrono::microseconds next() {
        return std::chrono::microseconds(rng_() % (estimate_.count() * 6 / 5 + 1));
    }
    void ended_by_itself(std::chrono::microseconds ran) { estimate_ = std::min(estimate_, ran); }
    std::chrono::microseconds estimate() const { return estimate_; }

private:
    std::mt19937 rng_{20261211};
    std::chrono::microseconds estimate_;
};

std::vector<fs::path> files_in(const fs::path& folder, bool temporary) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (temporary ? name.rfind(".pomi-parking-", 0) == 0 : name.rfind("pomi-parking-", 0) == 0)
            out.push_back(e.path());
    }
    return out;
}

// A data folder with `old` finished records of 2025-01-01, each with an
// audit row, and `recent` ones of 2026-12-01; one file, no side files.
void make_data(const fs::path& data, int old, int recent) {
    auto store = Store::open(data);
    ASSERT_TRUE(store.has_value()) << store.error().text();
    sql::Db& db = test::store_db(*store);
    ASSERT_TRUE(db.exec("BEGIN"));
    for (int i = 0; i < old + recent; ++i) {
        ParkRow r;
        r.in_at = i < old ? "2025-01-01 09:00:00" : "2026-12-01 09:00:00";
        r.out_at = i < old ? "2025-01-01 10:00:00" : "2026-12-01 10:00:00";
        const std::int64_t id = insert_park_row(db, r);
        ASSERT_TRUE(db.run("INSERT INTO audit(at, who, what, park_id) VALUES(?1,'근무자','입차',?2)",
                           {sql::text(r.in_at), sql::integer(id)}));
    }
    ASSERT_TRUE(db.exec("COMMIT"));
    ASSERT_TRUE(db.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
}

TEST(KillSafety, KilledBackupLeavesOnlySoundCopiesAndTheNextBackupClearsItsLeftovers) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    constexpr int kRecords = 8000;
    make_data(data, 0, kRecords);
    const fs::path folder = data / "backup";

    const auto backup = [&](const std::function<void()>& ready) {
        ready();
        (void)run_backup(data, "", true);
    };
    // How long one backup takes in a child here, so the kills fall inside one.
    FixedClock fixed("2026-12-11 10:00:00");
    const std::int64_t base = fixed.wall();
    const ChildRun whole = fork_and_kill(backup, std::chrono::seconds(60));
    ASSERT_FALSE(whole.killed);
    KillTimes times(whole.ran);

    constexpr int kRounds = 10;
    int killed = 0, leftovers_seen = 0;
    for (int round = 1; round <= kRounds; ++round) {
        fixed.set(base + round);  // a name of its own for every round's copy
        const ChildRun run = fork_and_kill(backup, times.next());
        if (run.killed) ++killed;
        else times.ended_by_itself(run.ran);
        char name[40];  // this round's copy, if it got its name
        std::snprintf(name, sizeof name, "pomi-parking-20261211-1000%02d.db", round);
        if (fs::exists(folder / name)) {
            ASSERT_EQ(records_in_sound_copy(folder / name), kRecords) << name;
        }
        leftovers_seen += static_cast<int>(files_in(folder, true).size());
    }
    const auto finals = files_in(folder, false);
    std::printf("backup: %d of %d runs killed (a backup takes %lld us), %zu copies made, %d temporary files seen\n",
                killed, kRounds, static_cast<long long>(times.estimate().count()), finals.size() - 1,
                leftovers_seen);  // one copy is the first full run's
    EXPECT_GE(killed, 3);

    for (const fs::path& copy : finals) ASSERT_EQ(records_in_sound_copy(copy), kRecords) << copy;
    fixed.set(base + 100);
    auto next = run_backup(data, "", true);
    ASSERT_TRUE(next.has_value()) << next.error().text();
    EXPECT_TRUE(files_in(folder, true).empty());
    EXPECT_EQ(files_in(folder, false).size(), finals.size() + 1);
}

TEST(BackupLeftovers, TemporaryFilesNeverCountAsBackupsAndTheNextBackupRemovesThem) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    { ASSERT_TRUE(Store::open(data).has_value()); }
    const fs::path folder = data / "backup";
    fs::create_directories(folder);
    const auto touch = [](const fs::path& file) { std::ofstream(file) << "x"; };
    for (int day = 1; day <= 30; ++day) {
        char name[40];
        std::snprintf(name, sizeof name, "pomi-parking-202610%02d.db", day);
        touch(folder / name);
    }
    const char* leftovers[] = {".pomi-parking-20261121.db.5000-0.part", ".pomi-parking-20261121.db.5000-0.part-journal",
                               ".pomi-parking-20261120-090000.db.77-3.part"};
    for (const char* name : leftovers) touch(folder / name);
    touch(folder / ".pomi-parking-notes");  // hidden, but not a copy of ours in progress
    fs::create_directories(folder / ".pomi-parking-x.part");  // a folder: files only

    auto made = [&] {
        FixedClock fixed("2026-11-22 10:00:00");
        return run_backup(data, "", false);
    }();
    ASSERT_TRUE(made.has_value()) << made.error().text();
    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::exists(folder / ".pomi-parking-notes"));
    EXPECT_TRUE(fs::is_directory(folder / ".pomi-parking-x.part"));
    // 30 + the new one, pruned to 30: only the oldest went, the leftovers counted for nothing.
    EXPECT_EQ(files_in(folder, false).size(), 30u);
    EXPECT_FALSE(fs::exists(folder / "pomi-parking-20261001.db"));
    EXPECT_TRUE(fs::exists(folder / "pomi-parking-20261002.db"));
    EXPECT_EQ(records_in_sound_copy(folder / "pomi-parking-20261122.db"), 0);
}

TEST(KillSafety, KilledPurgeRemovesAllOrNothingOfEachTransactionWithItsAuditRow) {
    TempDir dir;
    constexpr int kOld = 2000;
    constexpr int kRecent = 200;
    const fs::path pristine = dir.path() / "pristine";
    make_data(pristine, kOld, kRecent);
    FixedClock fixed("2026-12-11 10:00:00");

    struct Mode {
        const char* name;
        std::function<void(Store&)> purge;
    };
    const Mode modes[] = {
        {"whole", [](Store& s) { (void)s.purge_old(365); }},
        {"sliced", [](Store& s) {
             while (!s.purge_old_step(365, std::chrono::milliseconds(4)).done) {
             }
         }},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        int round = 0;
        const auto fresh = [&] {
            const fs::path data = dir.path() / (std::string(mode.name) + std::to_string(++round));
            fs::create_directories(data);
            fs::copy_file(pristine / kDatabaseFileName, data / kDatabaseFileName);
            return data;
        };
        const auto purge_in = [&](const fs::path& data) {
            return [&mode, data](const std::function<void()>& ready) {
                auto s = Store::open(data);
                if (!s) return;
                ready();
                mode.purge(*s);
            };
        };
        // How long this purge takes in a child here, so the kills fall inside it.
        const ChildRun whole = fork_and_kill(purge_in(fresh()), std::chrono::seconds(60));
        ASSERT_FALSE(whole.killed);
        KillTimes times(whole.ran);

        constexpr int kRounds = 8;
        int killed = 0, partial = 0;
        for (int i = 0; i < kRounds; ++i) {
            const fs::path data = fresh();
            const ChildRun run = fork_and_kill(purge_in(data), times.next());
            if (run.killed) ++killed;
            else times.ended_by_itself(run.ran);

            auto after_kill = Store::open(data);
            ASSERT_TRUE(after_kill.has_value()) << after_kill.error().text();
            sql::Db& db = test::store_db(*after_kill);
            const auto n = [&](const char* text) { return db.query_int(text).value().value_or(-1); };
            const std::int64_t records_gone = kOld + kRecent - n("SELECT count(*) FROM parks");
            const std::int64_t audit_gone = kOld + kRecent - n("SELECT count(*) FROM audit WHERE what!='기록 지움'");
            std::int64_t said_records = 0, said_audit = 0;
            auto rows = db.prepare("SELECT after FROM audit WHERE what='기록 지움'");
            ASSERT_TRUE(rows.has_value());
            // One row, however many slices went before the kill.
            ASSERT_LE(n("SELECT count(*) FROM audit WHERE what='기록 지움'"), 1);
            while (rows->step().value_or(false)) {
                long long a = 0, b = 0;
                const std::string after_text = rows->column_text(0).value_or("");
                ASSERT_EQ(std::sscanf(after_text.c_str(), "2025-12-11 이전 · 기록 %lld건 · 정정 기록 %lld건", &a, &b), 2)
                    << after_text;
                said_records += a;
                said_audit += b;
            }
            rows = sql::Stmt{};
            ASSERT_EQ(said_records, records_gone) << "run " << i;
            ASSERT_EQ(said_audit, audit_gone) << "run " << i;
            ASSERT_EQ(n("SELECT count(*) FROM parks WHERE biz_in>='2025-12-11'"), kRecent);
            if (std::string(mode.name) == "whole") {
                ASSERT_TRUE(records_gone == 0 || records_gone == kOld) << records_gone;
            }
            if (records_gone != 0 && records_gone != kOld) ++partial;
            auto check = db.prepare("PRAGMA integrity_check");
            ASSERT_TRUE(check && check->step().value_or(false));
            ASSERT_EQ(check->column_text(0), "ok");
        }
        std::printf("purge %s: %d of %d runs killed (a run takes %lld us), %d stopped between slices\n", mode.name,
                    killed, kRounds, static_cast<long long>(times.estimate().count()), partial);
        EXPECT_GE(killed, 3);
    }
}

}  // namespace
}  // namespace pomi::test
