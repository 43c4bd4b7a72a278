/*
 * Builds a year of parking records into a fresh store. For each of kDays days it draws kCarsPerDay
 * cars from a seeded generator, inserts each park with its computed fee, queues its audit entries,
 * and writes a closing for every day except the last. Inserter holds the three prepared statements
 * and the queued audit rows, which are sorted by time and written only after all parks. All
 * inserts run in one transaction that also records the bench_year setting, and a truncating
 * checkpoint then leaves everything in the database file.
 */
#include "tests/support/store_access.h"
#include "year_db.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <system_error>
#include <vector>

#include "core/src/fee.h"
#include "core/src/plate.h"
#include "store/policy_text.h"
#include "store/reports.h"
#include "store/store.h"

namespace bench {
namespace {

using pomi::sql::Value;
namespace sql = pomi::sql;

// Formats a day as zero-padded year, month and day, for example "2025-01-01".
std::string day_text(std::chrono::sys_days d) {
    const std::chrono::year_month_day ymd{d};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return buf;
}

// A stamp `minutes` after midnight of `d` (may run into the next days).
std::string stamp(std::chrono::sys_days d, int minutes, int seconds = 0) {
    // Whole days of minutes move the date forward. For example, 2040 minutes gives one day later
    // and m = 600, which is 10:00.
    const std::chrono::sys_days day = d + std::chrono::days{minutes / 1440};
    const int m = minutes % 1440;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d", day_text(day).c_str(), m / 60, m % 60, seconds);
    return buf;
}

// An audit row waiting to be written: the program writes each row when it
// happens, so ids follow `at`; the generator collects them and writes them in
// that order at the end.
struct AuditRow {
    // Formatted by stamp with fixed widths, so comparing these strings orders rows by time.
    std::string at;
    const char* who;
    const char* what;
    // 0 marks a row with no park; write_audit_rows stores it as NULL.
    std::int64_t park_id;
    std::string before, after, reason;
};

struct Inserter {
    sql::Stmt park;
    sql::Stmt audit;
    sql::Stmt closing;
    std::vector<AuditRow> pending;
    // Counts the audit rows written, for the closing message.
    long audit_rows = 0;

    // Binds every value and then runs the statement. Returns the error text of the first failing
    // step, or empty.
    std::string run(sql::Stmt& st, const std::vector<Value>& values) {
        if (auto b = st.bind_all(values); !b) return b.error().text();
        if (auto r = st.run(); !r) return r.error().text();
        return {};
    }
    std::string add_audit(const std::string& at, const char* who, const char* what, std::int64_t park_id,
                          const std::string& before, const std::string& after, const std::string& reason) {
        // Only queues the row and so always succeeds. The string result lets callers test it in
        // the same way as ins.run.
        pending.push_back(AuditRow{at, who, what, park_id, before, after, reason});
        return {};
    }
    std::string write_audit_rows() {
        // The stable sort keeps rows that share a stamp in the order they were queued, such as an
        // exit row before its full-discount row at the same out_at.
        std::stable_sort(pending.begin(), pending.end(),
                         [](const AuditRow& a, const AuditRow& b) { return a.at < b.at; });
        for (const AuditRow& r : pending) {
            ++audit_rows;
            auto err = run(audit, {sql::text(r.at), sql::text(r.who), sql::text(r.what),
                                   r.park_id ? sql::integer(r.park_id) : sql::null(), sql::text(r.before),
                                   sql::text(r.after), sql::text(r.reason)});
            if (!err.empty()) return err;
        }
        pending.clear();
        return {};
    }
};

}  // namespace

// On any failure, the error text is returned before the commit.
std::string generate_year_db(const std::filesystem::path& data_dir) {
    std::error_code ec;
    // Removing the folder first makes Store::open create a new file rather than add to an old one.
    std::filesystem::remove_all(data_dir, ec);
    auto opened = pomi::Store::open(data_dir);
    if (!opened) return opened.error().text();
    pomi::Store& store = *opened;
    sql::Db& db = pomi::test::store_db(store);
    const std::vector<pomi::StoreRow> stores = store.stores(false);
    std::vector<std::string> policy_texts;
    // Policy JSON is built once per store and reused for each settled car of that store.
    for (const auto& s : stores) policy_texts.push_back(pomi::policy_json(s.policy));

    auto tx = sql::Transaction::begin(db);
    if (!tx) return tx.error().text();
    Inserter ins;
    auto park = db.prepare(
        "INSERT INTO parks(last4, plate, status, store_id_in, store_id, store_name, loc_short, in_at, out_at, "
        "out_manual, biz_in, biz_out, park_min, fee_base, fee_extra, fee_before, discount_min, discount_amt, "
        "full_discount, full_reason, fee_after, discounts, policy_json, edited, corrected, created_at, closed_at) "
        "VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19,?20,?21,?22,?23,?24,?25,?26,?27)");
    auto audit = db.prepare(
        "INSERT INTO audit(at, who, what, park_id, before, after, reason) VALUES(?1,?2,?3,?4,?5,?6,?7)");
    auto closing = db.prepare(
        "INSERT INTO closings(kind, from_date, to_date, version, closed_at, total_after, handover_cnt, totals_json) "
        "VALUES('day',?1,?1,?2,?3,?4,?5,?6)");
    // One check covers all three statements, taking the error text from the database.
    if (!park || !audit || !closing) return "prepare failed: " + db.error_text();
    ins.park = std::move(*park);
    ins.audit = std::move(*audit);
    ins.closing = std::move(*closing);

    // A fixed seed gives the same sequence of draws on each run with a given standard library, so
    // the generated year is the same.
    std::mt19937_64 rng(20251231);
    const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    // Both bounds of `pick` are inclusive.
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const char* locations[] = {"공", "공외", "보", "공영", "지하", ""};
    const char* hangul[] = {"가", "나", "다", "라", "마", "거", "너", "더", "러", "머", "버", "서", "어", "저"};

    const std::chrono::sys_days first{std::chrono::year{2025} / 1 / 1};
    for (int day = 0; day < kDays; ++day) {
        const std::chrono::sys_days d = first + std::chrono::days{day};
        const std::string biz = day_text(d);
        const bool last_day = day == kDays - 1;
        std::vector<pomi::StoreSummary> totals(stores.size());
        std::int64_t handover_today = 0;
        std::vector<int> entry_minutes(kCarsPerDay);  // cars are entered in time order, so ids follow in_at
        // 420 plus 0 to 899 gives 420 to 1319 minutes, which is entries from 07:00 to 21:59.
        for (int& m : entry_minutes) m = 7 * 60 + pick(0, 899);
        std::sort(entry_minutes.begin(), entry_minutes.end());
        for (int car = 0; car < kCarsPerDay; ++car) {
            // Store 0 has chance 0.4, store 1 has 0.6 × 0.67 ≈ 0.40, and store 2 takes the
            // remaining ≈ 0.20. Only the first three stores are used.
            const int s = chance(0.4) ? 0 : chance(0.67) ? 1 : 2;
            const pomi::StoreRow& st = stores[static_cast<std::size_t>(s)];
            char digits[8];
            // Zero-padded to four digits, so 42 becomes "0042".
            std::snprintf(digits, sizeof digits, "%04d", pick(0, 9999));
            const std::string last4 = digits;
            const std::string plate =
                std::to_string(pick(10, 399)) + hangul[pick(0, 13)] + " " + last4;
            const int in_min = entry_minutes[static_cast<std::size_t>(car)];
            const std::string in_at = stamp(d, in_min, pick(0, 59));
            const std::string loc = locations[pick(0, 5)];

            std::string status = "out";
            const double r = std::uniform_real_distribution<double>(0, 1)(rng);
            // A single draw `r` picks the status. On the last day r < 0.06 leaves the car parked,
            // which also covers the void and handover ranges, so neither occurs on that day. On
            // other days 1% of cars are void and 1% are handed over.
            if (last_day && r < 0.06) status = "in";
            else if (r < 0.01) status = "void";
            else if (r < 0.02) status = "handover";
            // On ordinary days r from 0.02 to 0.05 gives about 3% corrected exits. On the last day
            // an exit needs r ≥ 0.06, so none is corrected.
            const bool corrected = status == "out" && r < 0.05;

            std::vector<pomi::AppliedDiscount> discounts;
            std::string full_reason;
            if (status == "out") {
                if (chance(0.05)) {
                    discounts.push_back({s == 0 ? "업무협의" : "잘못 입차", true, 0});
                    full_reason = s == 0 ? "" : "잘못 입차";
                } else if (s == 0 && chance(0.2)) {
                    discounts.push_back({"확인증", false, 30L * pick(1, 3)});
                } else if (s != 0 && chance(0.3)) {
                    for (int k = pick(1, 3); k > 0; --k) discounts.push_back({"할인권 1시간", false, 60});
                }
            }
            // An exit stays 5 to 180 minutes with chance 0.8, else 181 to 600. Other statuses have
            // no stay.
            const int stay = status == "out" ? (chance(0.8) ? pick(5, 180) : pick(181, 600)) : 0;
            pomi::FeeResult fee = pomi::compute_fee(st.policy, stay, discounts);
            if (corrected) {
                fee.fee_after = 1000L * pick(0, 10);
                // For example, a fee of 5000 before with 3000 set after records 2000 as the
                // discount. A fee set above the one before records 0.
                fee.discount_amt = fee.fee_before > fee.fee_after ? fee.fee_before - fee.fee_after : 0;
            }
            const bool settled = status == "out";
            // An exit past midnight gets a stamp on the next day.
            const std::string out_at = settled ? stamp(d, in_min + stay, pick(0, 59)) : "";
            const bool moved = chance(0.2);
            const bool store_changed = chance(0.05);
            const bool edited = corrected || status == "void" || moved || store_changed;
            const std::string created = in_at;

            // Exit time, exit business day and closing time are NULL, and policy text is empty,
            // unless the car settled. Both store columns get the same id.
            std::string err = ins.run(
                ins.park,
                {sql::text(last4), sql::text(plate), sql::text(status), sql::integer(st.id), sql::integer(st.id),
                 sql::text(st.policy.name), sql::text(loc), sql::text(in_at),
                 settled ? sql::text(out_at) : sql::null(), sql::flag(false), sql::text(biz),
                 settled ? sql::text(biz) : sql::null(), sql::integer(fee.park_min), sql::integer(fee.fee_base),
                 sql::integer(fee.fee_extra), sql::integer(fee.fee_before), sql::integer(fee.discount_min),
                 sql::integer(fee.discount_amt), sql::flag(fee.full_discount), sql::text(full_reason),
                 sql::integer(fee.fee_after), sql::text(pomi::applied_discounts_json(discounts)),
                 sql::text(settled ? policy_texts[static_cast<std::size_t>(s)] : ""), sql::flag(edited),
                 sql::flag(corrected), sql::text(created), settled ? sql::text(out_at) : sql::null()});
            if (!err.empty()) return err;
            // The new park's row id links all of its audit rows.
            const std::int64_t id = db.last_insert_rowid();

            const std::string entry_after = plate + " · " + st.policy.name + " · " + loc + " · " + in_at;
            if (err = ins.add_audit(in_at, "근무자", "입차", id, "", entry_after, ""); !err.empty()) return err;
            // Each optional entry assigns `err` and tests it in one comma expression. The call
            // happens only when its condition holds, at a fixed number of minutes after entry.
            if (moved && (err = ins.add_audit(stamp(d, in_min + 5), "근무자", "위치 변경", id, loc, "지하", ""),
                          !err.empty()))
                return err;
            if (store_changed &&
                (err = ins.add_audit(stamp(d, in_min + 3), "근무자", "매장 변경", id, "패션", st.policy.name, "잘못 고름"),
                 !err.empty()))
                return err;
            if (status == "void" &&
                (err = ins.add_audit(stamp(d, in_min + 2), "근무자", "입차 취소", id, "주차 중", "입차 취소", "중복"),
                 !err.empty()))
                return err;
            if (settled) {
                const std::string after = st.policy.name + " · " + std::to_string(fee.park_min) + "분 · " +
                                          std::to_string(fee.fee_before) + "원 → " +
                                          std::to_string(fee.fee_after) + "원";
                const char* what = corrected ? "마감 보정" : "출차";
                // A corrected exit is logged at 1440 + 600 minutes, which is 10:00 on the next
                // day.
                const std::string at = corrected ? stamp(d, 1440 + 600) : out_at;
                if (err = ins.add_audit(at, "근무자", what, id, corrected ? "보안실 인계" : "주차 중", after, ""),
                    !err.empty())
                    return err;
                if (fee.full_discount &&
                    (err = ins.add_audit(out_at, "근무자", "전액 할인", id, std::to_string(fee.fee_before), "0",
                                         full_reason),
                     !err.empty()))
                    return err;
                if (chance(0.3) && (err = ins.add_audit(out_at, "근무자", "영수증 재발행", id, "", "", ""), !err.empty()))
                    return err;
                // Only settled cars count toward the store's daily totals for the closing.
                pomi::StoreSummary& t = totals[static_cast<std::size_t>(s)];
                t.out_cnt += 1;
                t.fee_after += fee.fee_after;
                t.discount_amt += fee.discount_amt;
            }
            if (status == "handover") ++handover_today;
        }
        // Three logins per day, at 08:00, 12:00 and 16:00, each without a park.
        for (int login = 0; login < 3; ++login)
            if (auto err = ins.add_audit(stamp(d, 8 * 60 + login * 240), "관리자", "관리자 로그인", 0, "", "", "");
                !err.empty())
                return err;

        // The day's closing (not the last day: the benchmark closes that one).
        if (!last_day) {
            // The total is the sum of fee_after over all stores, and each summary takes its
            // store's name.
            std::int64_t total = 0;
            for (std::size_t i = 0; i < totals.size(); ++i) {
                totals[i].name = stores[i].policy.name;
                total += totals[i].fee_after;
            }
            // One day in ten, on average, gets a second version of its closing.
            const int versions = chance(0.1) ? 2 : 1;
            for (int v = 1; v <= versions; ++v) {
                // Version v is stamped at 22:00 plus v minutes.
                const std::string at = stamp(d, 22 * 60 + v);
                if (auto err = ins.run(ins.closing, {sql::text(biz), sql::integer(v), sql::text(at),
                                                     sql::integer(total), sql::integer(handover_today),
                                                     sql::text(pomi::closing_totals_json(totals))});
                    !err.empty())
                    return err;
                const std::string after = biz + " " + std::to_string(v) + "판 · 받은 돈 " + std::to_string(total) +
                                          "원 · 보안실 인계 " + std::to_string(handover_today) + "대";
                if (auto err = ins.add_audit(at, "근무자", v == 1 ? "영업 마감" : "마감 다시 확정", 0, "", after, "");
                    !err.empty())
                    return err;
            }
        }
    }
    // Audit rows are written only after every park, in time order.
    if (auto err = ins.write_audit_rows(); !err.empty()) return err;
    // The setting becomes visible only with the commit that also writes the rest of the year.
    if (auto st = store.set_setting("bench_year", kYearVersion); !st) return st.error().text();
    if (auto st = tx->commit(); !st) return st.error().text();
    // Truncating the log puts every page into the main file, so a copy of that file alone holds
    // the whole year.
    if (auto st = db.exec("PRAGMA wal_checkpoint(TRUNCATE)"); !st) return st.error().text();
    // Every park was inserted, since any failed insert returns earlier.
    std::printf("generated: %d parks, %ld audit rows\n", kDays * kCarsPerDay, ins.audit_rows);
    return {};
}

}  // namespace bench
