// The entry save and the exit settle on a database that already holds a year
// of records (365,000 parks with their audit rows), each against the same rows
// written in plain SQL on a second connection to the same file, in one
// process, with synchronous=FULL on both as the store runs. Each side writes
// in blocks of its own (20 saves of one side, then 20 of the other, the side
// that goes first changing every round): saves made in turns
// would each find the other connection's write and read SQLite's page cache
// again, which the booth's one connection never does.
//
// The plain arm is what a hand-written program would do: its statements
// prepared once and kept, BEGIN IMMEDIATE and COMMIT around them, the
// program's file layer (SQLite's own, with side files made owner-only) and
// no check of the file; it writes the same texts (the store's fee rule as
// each record keeps it, made once a store). A third arm writes the plain
// entry with synchronous=OFF, so the line of the sync says what the disk's
// flush costs each commit (on a slow disk it hides everything else).
//
// Goals: each save < 1 ms (median of the blocks' means); each ≤ 1.1 × its
// plain arm (median of the ratios of the two blocks of a round, so the disk's
// changing speed falls on both).
//
// Usage: bench_store_writes [folder] [rounds]  (works in a new folder made inside [folder], else inside
// the temp folder, and removes it; 40 rounds)
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/src/clock.h"
#include "goal_line.h"
#include "platform/utf8_path.h"
#include "store/owner_only_vfs.h"
#include "store/policy_text.h"
#include "store/schema.h"
#include "store/store.h"
#include "tests/support/store_access.h"

namespace {

constexpr int kParks = 365'000;
// Saves in a block of one side; the first of each block is not timed (bench::block_ms).
constexpr int kBlock = 20;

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

    // `policy` is the store's fee rule as the record keeps it (pomi::policy_json).
    void settle(std::int64_t id, const pomi::StoreRow& at, const std::string& policy) {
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
        bind_text(settle_park_, 16, policy);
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

}  // namespace

int run(const std::filesystem::path& dir, int rounds) {
    auto store = pomi::Store::open(dir);
    if (!store) give_up("store", store.error().text());
    if (!fill(*store)) return 1;
    const auto stores = store->stores(false);
    auto n = pomi::test::store_db(*store).query_int("SELECT count(*) FROM parks");
    std::printf("database: %lld parks in %s; %d rounds of blocks of %d saves, each arm in turn first\n",
                static_cast<long long>(n && *n ? **n : 0), dir.c_str(), rounds, kBlock);
    PlainWriter plain(store->database_path(), "FULL");
    PlainWriter unsynced(store->database_path(), "OFF");

    // The cars each arm entered in the round, settled by the same arm: the
    // store's read back after its block, as the desk reads a car it saved.
    std::vector<std::int64_t> store_entered;
    std::vector<pomi::Park> entered;
    std::vector<std::pair<std::int64_t, std::size_t>> plain_entered;
    // The fee rules' text each record keeps, made once for the plain arm.
    std::vector<std::string> policies;
    for (const pomi::StoreRow& row : stores) policies.push_back(pomi::policy_json(row.policy));
    int saved = 0;
    const auto place_index = [&] { return static_cast<std::size_t>(saved) % stores.size(); };
    const auto place = [&]() -> const pomi::StoreRow& { return stores[place_index()]; };
    const auto last4 = [&] { return std::to_string(1000 + saved % 9000); };
    const auto store_entry = [&] {
        const pomi::Result<std::int64_t> id = store->insert_entry(last4(), "", place(), "공", pomi::now_text());
        if (!id) give_up("entry save", id.error().text());
        store_entered.push_back(*id);
        ++saved;
    };
    const auto plain_entry = [&] {
        plain_entered.emplace_back(plain.enter(last4(), place()), place_index());
        ++saved;
    };
    // Each car leaves from the store it came in by, as most do (a change of
    // store writes one more audit row).
    const auto entry_store = [&](const pomi::Park& park) -> const pomi::StoreRow& {
        for (const pomi::StoreRow& row : stores)
            if (row.id == park.store_id) return row;
        give_up("exit settle", "the car's store is not there");
    };
    const auto store_settle = [&] {
        const pomi::Park park = entered.back();
        entered.pop_back();
        pomi::ExitRequest req;
        req.out_at = pomi::now_text();
        req.store = entry_store(park);
        req.discounts = {{"할인권 1시간", false, 60}};
        const pomi::Result<pomi::FeeResult> fee = store->settle_exit(park, req, "출차");
        if (!fee) give_up("exit settle", fee.error().text());
    };
    const auto plain_settle = [&] {
        const auto [id, at] = plain_entered.back();
        plain.settle(id, stores[at], policies[at]);
        plain_entered.pop_back();
    };

    std::vector<double> entry, settle, plain_entry_ms, plain_settle_ms, unsynced_entry, entry_ratio, settle_ratio;
    for (int i = -1; i < rounds; ++i) {  // a round to warm up
        const bool store_first = i % 2 == 0;
        double e = 0, pe = 0, s = 0, ps = 0;
        const auto store_entries = [&] { e = bench::block_ms(kBlock, store_entry); };
        const auto plain_entries = [&] { pe = bench::block_ms(kBlock, plain_entry); };
        if (store_first) store_entries(), plain_entries();
        else plain_entries(), store_entries();
        const double ue = bench::block_ms(kBlock, [&] { (void)unsynced.enter(last4(), place()); });
        for (const std::int64_t id : store_entered) {
            std::optional<pomi::Park> park = store->park_by_id(id);
            if (!park) give_up("entry save", "the car saved is not there");
            entered.push_back(std::move(*park));
        }
        store_entered.clear();
        const auto store_settles = [&] { s = bench::block_ms(kBlock, store_settle); };
        const auto plain_settles = [&] { ps = bench::block_ms(kBlock, plain_settle); };
        if (store_first) plain_settles(), store_settles();
        else store_settles(), plain_settles();
        if (i < 0) continue;
        entry.push_back(e), plain_entry_ms.push_back(pe), unsynced_entry.push_back(ue);
        settle.push_back(s), plain_settle_ms.push_back(ps);
        entry_ratio.push_back(e / pe), settle_ratio.push_back(s / ps);
    }
    const double plain_ms = bench::median(plain_entry_ms);
    const double sync_ms = plain_ms - bench::median(unsynced_entry);
    bench::goal_line("entry save (insert_entry), median of the blocks", bench::median(entry), "ms", 1);
    bench::goal_line("exit settle (settle_exit), median of the blocks", bench::median(settle), "ms", 1);
    bench::goal_line("entry save, times the same rows in plain SQL", bench::median(entry_ratio), "x", 1.1,
                     bench::Goal::AtMost);
    bench::goal_line("exit settle, times the same rows in plain SQL", bench::median(settle_ratio), "x", 1.1,
                     bench::Goal::AtMost);
    bench::note_line("plain entry (two rows, one commit), median", plain_ms, "ms");
    bench::note_line("plain settle, median", bench::median(plain_settle_ms), "ms");
    bench::note_line("of the plain entry, the flush of synchronous=FULL", sync_ms, "ms");
    return bench::exit_status();
}

int main(int argc, char** argv) {
    // The work folder is always a new one, inside the folder named (or the temp folder), and goes
    // afterwards: a file left by an earlier run is never read as this run's.
    const std::filesystem::path parent = argc > 1 && argv[1][0] != '\0'
                                             ? std::filesystem::path(argv[1])
                                             : std::filesystem::temp_directory_path();
    const int rounds = argc > 2 ? std::max(5, std::atoi(argv[2])) : 40;
    const std::filesystem::path dir =
        parent / ("pomi-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const int rc = run(dir, rounds);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
