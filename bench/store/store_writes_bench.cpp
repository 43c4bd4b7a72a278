// The entry save and the exit settle on a database that already holds a year
// of records (365,000 parks with their audit rows), each against the same rows
// written in plain SQL on a second connection to the same file, in turns in
// one process, with synchronous=FULL on both as the store runs.
//
// The plain arm is what a hand-written program would do: its statements
// prepared once and kept, BEGIN IMMEDIATE and COMMIT around them, the
// program's file layer (SQLite's own, with side files made owner-only) and
// no check of the file. A third arm writes the plain entry with
// synchronous=OFF, so the line of the sync says what the disk's flush costs
// each commit (on a slow disk it hides everything else).
//
// Goals: each save < 1 ms; each ≤ 1.1 × its plain arm (median of the ratios
// of the two within a round, so the disk's changing speed falls on both).
//
// Usage: bench_store_writes [folder] [rounds]  (works in a new folder made inside [folder], else inside
// the temp folder, and removes it; 300 rounds)
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/src/clock.h"
#include "goal_line.h"
#include "platform/utf8_path.h"
#include "store/owner_only_vfs.h"
#include "store/schema.h"
#include "store/store.h"
#include "tests/support/store_access.h"

namespace {

constexpr int kParks = 365'000;

// A year of records, 1000 a day, written in one batch.
bool fill(pomi::Store& store) {
    const std::string sql =
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<" + std::to_string(kParks) + ") "
        "INSERT INTO parks(last4, plate, status, store_id_in, store_id, store_name, loc_short, in_at, out_at, "
        "biz_in, biz_out, park_min, fee_base, fee_extra, fee_before, fee_after, discounts, policy_json, created_at, "
        "closed_at) "
        "SELECT printf('%04d', i % 10000), printf('12가%04d', i % 10000), 'out', 1 + i % 3, 1 + i % 3, '패션', '공', "
        "datetime('2025-11-22 08:00:00', '+' || (i / 1000) || ' days', '+' || (i % 600) || ' minutes'), "
        "datetime('2025-11-22 09:00:00', '+' || (i / 1000) || ' days', '+' || (i % 600) || ' minutes'), "
        "date('2025-11-22', '+' || (i / 1000) || ' days'), date('2025-11-22', '+' || (i / 1000) || ' days'), "
        "60, 5000, 0, 5000, 5000, '[{\"name\":\"할인권 1시간\",\"full\":false,\"minutes\":60}]', '{}', "
        "datetime('2025-11-22 08:00:00', '+' || (i / 1000) || ' days'), "
        "datetime('2025-11-22 09:00:00', '+' || (i / 1000) || ' days') FROM n;"
        "INSERT INTO audit(at, who, what, park_id, after) SELECT in_at, '근무자', '입차', id, plate FROM parks;"
        "INSERT INTO audit(at, who, what, park_id, after) SELECT out_at, '근무자', '출차', id, plate FROM parks;"
        "COMMIT;";
    auto st = pomi::test::store_db(store).exec(sql);
    if (!st) std::fprintf(stderr, "fill failed: %s\n", st.error().text().c_str());
    return st.has_value();
}

[[noreturn]] void give_up(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", what, text.c_str());
    std::exit(1);
}

// The entry and the settle in plain SQL, with statements prepared once.
class PlainWriter {
public:
    PlainWriter(const std::filesystem::path& file, const char* sync) {
        // Through the program's file layer: a connection of another file
        // layer that moves the log into the file is another program's write
        // to the store, which refuses every save after it.
        if (sqlite3_open_v2(pomi::platform::path_text(file).c_str(), &db_, SQLITE_OPEN_READWRITE,
                            pomi::sql::owner_only_vfs()) != SQLITE_OK)
            give_up("plain connection", db_ ? sqlite3_errmsg(db_) : "not opened");
        sqlite3_busy_timeout(db_, 5000);
        exec(pomi::kConnectionPragmas);
        exec((std::string("PRAGMA synchronous=") + sync).c_str());
        insert_park_ = prepare(
            "INSERT INTO parks(last4, plate, status, store_id_in, store_id, store_name, loc_short, in_at, biz_in, "
            "created_at) VALUES(?1,?2,'in',?3,?3,?4,?5,?6,?7,?8)");
        settle_park_ = prepare(
            "UPDATE parks SET status='out', store_id=?1, store_name=?2, out_at=?3, out_manual=?4, biz_out=?5, "
            "park_min=?6, fee_base=?7, fee_extra=?8, fee_before=?9, discount_min=?10, discount_amt=?11, "
            "full_discount=?12, full_reason=?13, fee_after=?14, discounts=?15, policy_json=?16, edited=?17, "
            "corrected=?18, closed_at=?19 WHERE id=?20");
        insert_audit_ = prepare(
            "INSERT INTO audit(at, who, what, park_id, before, after, reason) VALUES(?1,?2,?3,?4,?5,?6,?7)");
    }
    ~PlainWriter() {
        for (sqlite3_stmt* s : {insert_park_, settle_park_, insert_audit_}) sqlite3_finalize(s);
        sqlite3_close_v2(db_);
    }
    PlainWriter(const PlainWriter&) = delete;
    PlainWriter& operator=(const PlainWriter&) = delete;

    std::int64_t enter(const std::string& last4, const pomi::StoreRow& at) {
        const std::string now = pomi::now_text();
        exec("BEGIN IMMEDIATE");
        bind_text(insert_park_, 1, last4);
        bind_text(insert_park_, 2, last4);
        sqlite3_bind_int64(insert_park_, 3, at.id);
        bind_text(insert_park_, 4, at.policy.name);
        bind_text(insert_park_, 5, "공");
        bind_text(insert_park_, 6, now);
        bind_text(insert_park_, 7, now.substr(0, 10));
        bind_text(insert_park_, 8, now);
        step(insert_park_);
        const std::int64_t id = sqlite3_last_insert_rowid(db_);
        audit(now, "입차", id, "", last4 + " · " + at.policy.name + " · 공 · " + now);
        exec("COMMIT");
        return id;
    }

    void settle(std::int64_t id, const pomi::StoreRow& at) {
        const std::string now = pomi::now_text();
        exec("BEGIN IMMEDIATE");
        sqlite3_bind_int64(settle_park_, 1, at.id);
        bind_text(settle_park_, 2, at.policy.name);
        bind_text(settle_park_, 3, now);
        sqlite3_bind_int64(settle_park_, 4, 0);
        bind_text(settle_park_, 5, now.substr(0, 10));
        for (int i = 6; i <= 12; ++i) sqlite3_bind_int64(settle_park_, i, 0);
        bind_text(settle_park_, 13, "");
        sqlite3_bind_int64(settle_park_, 14, 0);
        bind_text(settle_park_, 15, "[{\"name\":\"할인권 1시간\",\"full\":false,\"minutes\":60}]");
        bind_text(settle_park_, 16, "{}");
        sqlite3_bind_int64(settle_park_, 17, 0);
        sqlite3_bind_int64(settle_park_, 18, 0);
        bind_text(settle_park_, 19, now);
        sqlite3_bind_int64(settle_park_, 20, id);
        step(settle_park_);
        audit(now, "출차", id, "주차 중", at.policy.name + " · 0분 · 0원 → 0원 · 할인[할인권 1시간 60분]");
        exec("COMMIT");
    }

private:
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) give_up("plain SQL", sqlite3_errmsg(db_));
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            give_up("plain prepare", sqlite3_errmsg(db_));
        return s;
    }
    static void bind_text(sqlite3_stmt* s, int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void step(sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE) give_up("plain step", sqlite3_errmsg(db_));
        sqlite3_reset(s);
    }
    void audit(const std::string& at, const char* what, std::int64_t id, const std::string& before,
               const std::string& after) {
        bind_text(insert_audit_, 1, at);
        bind_text(insert_audit_, 2, "근무자");
        bind_text(insert_audit_, 3, what);
        sqlite3_bind_int64(insert_audit_, 4, id);
        bind_text(insert_audit_, 5, before);
        bind_text(insert_audit_, 6, after);
        bind_text(insert_audit_, 7, "");
        step(insert_audit_);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_park_ = nullptr;
    sqlite3_stmt* settle_park_ = nullptr;
    sqlite3_stmt* insert_audit_ = nullptr;
};

template <class F>
double timed_ms(F&& work) {
    const auto t0 = bench::Clock::now();
    work();
    return bench::ms_since(t0);
}

}  // namespace

int run(const std::filesystem::path& dir, int rounds) {
    auto store = pomi::Store::open(dir);
    if (!store) give_up("store", store.error().text());
    if (!fill(*store)) return 1;
    const auto stores = store->stores(false);
    auto n = pomi::test::store_db(*store).query_int("SELECT count(*) FROM parks");
    std::printf("database: %lld parks in %s; %d rounds, each arm in turn first\n",
                static_cast<long long>(n && *n ? **n : 0), dir.c_str(), rounds);
    PlainWriter plain(store->database_path(), "FULL");
    PlainWriter unsynced(store->database_path(), "OFF");

    std::vector<double> entry, settle, plain_entry, plain_settle, unsynced_entry, entry_ratio, settle_ratio;
    for (int i = -10; i < rounds; ++i) {  // ten rounds to warm up
        const pomi::StoreRow& at = stores[static_cast<std::size_t>(i + 10) % stores.size()];
        const std::string last4 = std::to_string(1000 + (i + 10) % 9000);
        pomi::Result<std::int64_t> id = pomi::fail(pomi::ErrorKind::Other, "not saved");
        std::int64_t plain_id = 0;
        double e = 0, pe = 0, s = 0, ps = 0, ue = 0;
        const auto store_entry = [&] { e = timed_ms([&] { id = store->insert_entry(last4, "", at, "공", pomi::now_text()); }); };
        const auto plain_entry_arm = [&] { pe = timed_ms([&] { plain_id = plain.enter(last4, at); }); };
        if (i % 2 == 0) store_entry(), plain_entry_arm();
        else plain_entry_arm(), store_entry();
        if (!id) give_up("entry save", id.error().text());
        ue = timed_ms([&] { (void)unsynced.enter(last4, at); });

        auto park = store->park_by_id(*id);
        if (!park) give_up("entry save", "the car saved is not there");
        pomi::ExitRequest req;
        req.out_at = pomi::now_text();
        req.store = at;
        req.discounts = {{"할인권 1시간", false, 60}};
        pomi::Result<pomi::FeeResult> fee = pomi::fail(pomi::ErrorKind::Other, "not settled");
        const auto store_settle = [&] { s = timed_ms([&] { fee = store->settle_exit(*park, req, "출차"); }); };
        const auto plain_settle_arm = [&] { ps = timed_ms([&] { plain.settle(plain_id, at); }); };
        if (i % 2 == 0) plain_settle_arm(), store_settle();
        else store_settle(), plain_settle_arm();
        if (!fee) give_up("exit settle", fee.error().text());
        if (i < 0) continue;
        entry.push_back(e), plain_entry.push_back(pe), unsynced_entry.push_back(ue);
        settle.push_back(s), plain_settle.push_back(ps);
        entry_ratio.push_back(e / pe), settle_ratio.push_back(s / ps);
    }
    const double plain_ms = bench::percentile(plain_entry, 0.5);
    const double sync_ms = plain_ms - bench::percentile(unsynced_entry, 0.5);
    bench::goal_line("entry save (insert_entry), median", bench::percentile(entry, 0.5), "ms", 1);
    bench::goal_line("exit settle (settle_exit), median", bench::percentile(settle, 0.5), "ms", 1);
    bench::goal_line("entry save, times the same rows in plain SQL", bench::percentile(entry_ratio, 0.5), "x", 1.1);
    bench::goal_line("exit settle, times the same rows in plain SQL", bench::percentile(settle_ratio, 0.5), "x", 1.1);
    bench::note_line("plain entry (two rows, one commit), median", plain_ms, "ms");
    bench::note_line("plain settle, median", bench::percentile(plain_settle, 0.5), "ms");
    bench::note_line("of the plain entry, the flush of synchronous=FULL", sync_ms, "ms");
    return 0;
}

int main(int argc, char** argv) {
    // The work folder is always a new one, inside the folder named (or the temp folder), and goes
    // afterwards: a file left by an earlier run is never read as this run's.
    const std::filesystem::path parent = argc > 1 && argv[1][0] != '\0'
                                             ? std::filesystem::path(argv[1])
                                             : std::filesystem::temp_directory_path();
    const int rounds = argc > 2 ? std::max(10, std::atoi(argv[2])) : 300;
    const std::filesystem::path dir =
        parent / ("pomi-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const int rc = run(dir, rounds);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
