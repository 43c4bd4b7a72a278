// Removing records: the automatic retention purge, the master's deletion of a
// period and the wipe of all test data. Configuration rows are never touched.
#include <algorithm>

#include "core/src/clock.h"
#include "store/store.h"

namespace pomi {
namespace {

// Retention bounds in days: never fewer than 30, and at most 100 years so the
// cut-off is always a date the clock can name (the admin page refuses more).
constexpr std::int64_t kKeepDaysMin = 30;
constexpr std::int64_t kKeepDaysMax = 36500;

}  // namespace

std::int64_t Store::purge_old(std::int64_t keep_days) {
    const std::int64_t days = std::clamp(keep_days, kKeepDaysMin, kKeepDaysMax);
    const std::string cutoff = format_local(clock::wall_seconds() - days * 86400, "%Y-%m-%d");
    if (cutoff.size() != 10) return 0;  // no date to compare with: keep everything

    // Finished records by their settlement date (a cancelled entry by its
    // entry date); parked and handed-over cars stay however old they are.
    std::int64_t records = 0;
    if (db_.run("DELETE FROM parks WHERE status IN ('out','void') AND "
                "(biz_out<?1 OR (biz_out IS NULL AND biz_in<?1))",
                {sql::text(cutoff)}))
        records = db_.changes();

    // `at < cutoff` is the same test as "its date is before the cut-off" for
    // stamps "YYYY-MM-DD ...", and it can walk the index on `at`.
    std::int64_t audit_rows = 0;
    if (db_.run("DELETE FROM audit WHERE at<?1", {sql::text(cutoff)})) audit_rows = db_.changes();

    if (records + audit_rows != 0)
        audit(kWhoAuto, "기록 지움", std::nullopt, "",
              cutoff + " 이전 · 기록 " + std::to_string(records) + "건 · 정정 기록 " + std::to_string(audit_rows) +
                  "건",
              "");
    return records;
}

Result<std::int64_t> Store::delete_range(std::string_view from, std::string_view to, bool include_parked) {
    const std::string status_clause = include_parked ? "" : " AND status IN ('out','void')";
    const std::vector<sql::Value> range{sql::text(std::string(from)), sql::text(std::string(to))};

    auto deleted = sql::in_transaction(
        db_,
        [&]() -> Result<std::int64_t> {
            auto st = db_.run(
                "DELETE FROM audit WHERE park_id IN (SELECT id FROM parks WHERE biz_in BETWEEN ?1 AND ?2" +
                    status_clause + ")",
                range);
            if (!st) return fail(std::move(st.error()));
            st = db_.run("DELETE FROM parks WHERE biz_in BETWEEN ?1 AND ?2" + status_clause, range);
            if (!st) return fail(std::move(st.error()));
            const std::int64_t n = db_.changes();
            st = db_.run("DELETE FROM closings WHERE from_date BETWEEN ?1 AND ?2", range);
            if (!st) return fail(std::move(st.error()));
            return n;
        },
        sql::Transaction::Mode::Deferred);
    if (!deleted) return deleted;

    audit(kWhoMaster, "기록 지움", std::nullopt, "",
          std::string(from) + " ~ " + std::string(to) + " · " + std::to_string(*deleted) + "건" +
              (include_parked ? " (주차 중 포함)" : ""),
          "");
    (void)db_.exec("VACUUM");
    return deleted;
}

Result<std::int64_t> Store::wipe_all() {
    std::int64_t before = 0;
    if (auto n = db_.query_int("SELECT count(*) FROM parks"); n && *n) before = **n;

    auto wiped = sql::in_transaction(
        db_,
        [&]() -> Status {
            for (const char* table : {"DELETE FROM parks", "DELETE FROM audit", "DELETE FROM closings"})
                if (auto st = db_.run(table); !st) return st;
            return ok();
        },
        sql::Transaction::Mode::Deferred);
    if (!wiped) return fail(std::move(wiped.error()));

    audit(kWhoMaster, "기록 전부 지움", std::nullopt, std::to_string(before) + "건", "0건", "시험 끝");
    (void)db_.exec("VACUUM");
    return before;
}

}  // namespace pomi
