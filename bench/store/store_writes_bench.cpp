// Median time of one entry save and one exit settle (each one transaction with
// synchronous=FULL) on a database that already holds a year of records:
// 365,000 parks with their audit rows. Goal: each under 1 ms.
//
// Usage: bench_store_writes [folder]  (default: a new folder in the temp folder)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/src/clock.h"
#include "store/store.h"
#include "tests/support/store_access.h"

namespace {

constexpr int kParks = 365'000;
constexpr int kRounds = 300;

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

double median_ms(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int run(const std::filesystem::path& dir) {
    auto store = pomi::Store::open(dir);
    if (!store) {
        std::fprintf(stderr, "%s\n", store.error().text().c_str());
        return 1;
    }
    if (!fill(*store)) return 1;
    const auto stores = store->stores(false);
    auto n = pomi::test::store_db(*store).query_int("SELECT count(*) FROM parks");
    std::printf("database: %lld parks in %s\n", static_cast<long long>(n && *n ? **n : 0), dir.c_str());

    using clk = std::chrono::steady_clock;
    std::vector<double> entry_ms, settle_ms;
    for (int i = 0; i < kRounds; ++i) {
        const pomi::StoreRow& at = stores[static_cast<std::size_t>(i) % stores.size()];
        const std::string last4 = std::to_string(1000 + i);
        const auto t0 = clk::now();
        auto id = store->insert_entry(last4, "", at, "공", pomi::now_text());
        const auto t1 = clk::now();
        if (!id) {
            std::fprintf(stderr, "%s\n", id.error().text().c_str());
            return 1;
        }
        auto park = store->park_by_id(*id);
        pomi::ExitRequest req;
        req.out_at = pomi::now_text();
        req.store = at;
        req.discounts = {{"할인권 1시간", false, 60}};
        const auto t2 = clk::now();
        auto fee = store->settle_exit(*park, req, "출차");
        const auto t3 = clk::now();
        if (!fee) {
            std::fprintf(stderr, "%s\n", fee.error().text().c_str());
            return 1;
        }
        entry_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        settle_ms.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    }
    std::printf("entry save  (insert_entry): median %.3f ms over %d   goal: < 1 ms\n", median_ms(entry_ms), kRounds);
    std::printf("exit settle (settle_exit):  median %.3f ms over %d   goal: < 1 ms\n", median_ms(settle_ms), kRounds);
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1) return run(argv[1]);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("pomi-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const int rc = run(dir);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
