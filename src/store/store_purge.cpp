// Removing records: the automatic retention purge, the master's deletion of a
// period and the wipe of all test data. Configuration rows are never touched.
#include <algorithm>
#include <chrono>

#include "core/src/calendar.h"
#include "core/src/clock.h"
#include "store/file_in_use.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {
namespace {

// Retention bounds in days: never fewer than 30, and at most 100 years so the
// cut-off is always a date the clock can name (the admin page refuses more).
constexpr std::int64_t kKeepDaysMin = 30;
constexpr std::int64_t kKeepDaysMax = 36500;

// Deletes the rows of `table` (with an integer primary key `id`) that match
// `condition` (parameters ?1..) and returns how many went. In one transaction
// of its own. When most of the table goes (a first purge after a long time,
// or a shorter retention), the few rows that stay are set aside, the table is
// emptied at once and they are put back with their ids: the same result as
// deleting row by row, many times faster. The tables of the record store have
// no triggers that this skips. `estimate` counts about as many rows as match,
// from an index alone; it only chooses the way, the count returned is exact.
Result<std::int64_t> delete_matching(sql::Db& db, const std::string& table, const std::string& condition,
                                     const std::string& estimate, const std::vector<sql::Value>& params) {
    return sql::in_transaction(db, [&]() -> Result<std::int64_t> {
        auto about = db.query_int(estimate, params);
        if (!about) return fail(std::move(about.error()));
        // The span of ids bounds the number of rows from above and costs two
        // look-ups instead of a count of the whole table.
        auto span = db.query_int("SELECT (SELECT max(id) FROM " + table + ") - (SELECT min(id) FROM " + table +
                                 ") + 1");
        if (!span) return fail(std::move(span.error()));
        if (about->value_or(0) * 2 <= span->value_or(0)) {
            if (auto st = db.run("DELETE FROM " + table + " WHERE " + condition, params); !st)
                return fail(std::move(st.error()));
            return db.changes();
        }
        // IS NOT TRUE: exactly the rows the DELETE above would leave, NULL results included.
        const std::string keep = "CREATE TEMP TABLE pomi_kept AS SELECT * FROM " + table + " WHERE (" + condition +
                                 ") IS NOT TRUE";
        if (auto st = db.run("DROP TABLE IF EXISTS temp.pomi_kept"); !st) return fail(std::move(st.error()));
        if (auto st = db.run(keep, params); !st) return fail(std::move(st.error()));
        if (auto st = db.run("DELETE FROM " + table); !st) return fail(std::move(st.error()));
        const std::int64_t all = db.changes();
        if (auto st = db.run("INSERT INTO " + table + " SELECT * FROM temp.pomi_kept"); !st)
            return fail(std::move(st.error()));
        const std::int64_t kept = db.changes();
        if (auto st = db.run("DROP TABLE temp.pomi_kept"); !st) return fail(std::move(st.error()));
        return all - kept;
    });
}

// Finished records by their settlement date (a cancelled entry by its entry
// date); parked and handed-over cars stay however old they are. The "+"
// marks leave the choice of index to the two date ranges, so only the old
// records are looked at.
constexpr const char* kOldRecords =
    "+status IN ('out','void') AND (biz_out<?1 OR (biz_in<?1 AND +biz_out IS NULL))";
// `at < cutoff` is the same test as "its date is before the cut-off" for any
// stamp, and it walks the index on `at`.
constexpr const char* kOldAuditRows = "at<?1";

// The cut-off date of a retention of `keep_days` (clamped), counted on the
// calendar: a C library that cannot name a time before 1970 still gets the
// date of the longest retention.
std::string purge_cutoff(std::int64_t keep_days) {
    const std::int64_t days = std::clamp(keep_days, kKeepDaysMin, kKeepDaysMax);
    return date_text(add_days(local_today(), -static_cast<int>(days)));
}

std::string purge_audit_text(const std::string& cutoff, std::int64_t records, std::int64_t audit_rows) {
    return cutoff + " 이전 · 기록 " + std::to_string(records) + "건 · 정정 기록 " + std::to_string(audit_rows) + "건";
}

}  // namespace

std::int64_t Store::purge_old(std::int64_t keep_days) {
    const std::string cutoff = purge_cutoff(keep_days);
    if (cutoff.empty()) return 0;  // no date to compare with: keep everything
    const std::vector<sql::Value> params{sql::text(cutoff)};

    // The records, the audit rows and the row that counts them go together or
    // not at all, so the trail always says what went.
    auto purged = sql::in_transaction(*db_, [&]() -> Result<std::int64_t> {
        // Nearly every old record has its settlement date, so the biz_out
        // index alone tells about how many go.
        auto records = delete_matching(*db_, "parks", kOldRecords, "SELECT count(*) FROM parks WHERE biz_out<?1",
                                       params);
        if (!records) return records;
        auto audit_rows = delete_matching(*db_, "audit", kOldAuditRows, "SELECT count(*) FROM audit WHERE at<?1",
                                          params);
        if (!audit_rows) return audit_rows;
        if (*records + *audit_rows != 0) {
            auto row = write_audit(kWhoAuto, "기록 지움", std::nullopt, "",
                                   purge_audit_text(cutoff, *records, *audit_rows), "");
            if (!row) return fail(std::move(row.error()));
        }
        return records;
    });
    return purged.value_or(0);  // a failed purge changed nothing; the next date change tries again
}

PurgeStep Store::purge_old_step(std::int64_t keep_days, std::chrono::milliseconds budget) {
    using steady = std::chrono::steady_clock;
    const auto started = steady::now();
    PurgeStep step;
    const std::string cutoff = purge_cutoff(keep_days);
    if (cutoff.empty()) {
        step.done = true;
        return step;
    }
    // Small batches keep each statement short; the slice takes batches until
    // half its budget is spent, leaving the rest for the commit.
    constexpr std::int64_t kBatch = 100;
    // Deletes up to kBatch rows of `table` matching `condition`; how many went.
    const auto delete_batch = [&](const char* table, const char* condition) -> Result<std::int64_t> {
        auto st = db_->cached(std::string("DELETE FROM ") + table + " WHERE id IN (SELECT id FROM " + table +
                             " WHERE " + condition + " LIMIT ?2)");
        if (!st) return fail(std::move(st.error()));
        if (auto b = st->bind(1, std::string_view(cutoff)); !b) return fail(std::move(b.error()));
        if (auto b = st->bind(2, kBatch); !b) return fail(std::move(b.error()));
        if (auto r = st->run(); !r) return fail(std::move(r.error()));
        return db_->changes();
    };
    std::optional<PurgeRow> counted;
    auto slice = sql::in_transaction(*db_, [&]() -> Status {
        for (;;) {
            auto records = delete_batch("parks", kOldRecords);
            if (!records) return fail(std::move(records.error()));
            auto audit_rows = delete_batch("audit", kOldAuditRows);
            if (!audit_rows) return fail(std::move(audit_rows.error()));
            const std::int64_t n = *records;
            const std::int64_t m = *audit_rows;

            step.records += n;
            step.audit_rows += m;
            if (n < kBatch && m < kBatch) {
                step.done = true;
                break;
            }
            if ((steady::now() - started) * 2 >= budget) break;
        }
        if (step.records + step.audit_rows == 0) return ok();
        auto row = count_purge_slice(purge_row_, cutoff, step);
        if (!row) return fail(std::move(row.error()));
        counted = std::move(*row);
        return ok();
    });
    if (!slice) {
        purge_row_.reset();
        return PurgeStep{0, 0, true};  // nothing changed; the next date change tries again
    }
    if (counted) purge_row_ = std::move(counted);
    if (step.done) purge_row_.reset();
    return step;
}

Result<Store::PurgeRow> Store::count_purge_slice(const std::optional<PurgeRow>& row, const std::string& cutoff,
                                                 const PurgeStep& step) {
    // One row for the run: a slice after the first brings it up to date in
    // the slice's own transaction, so that it never counts a slice that did
    // not commit. The trail is otherwise only ever appended to; this row
    // alone changes, only while its run lasts, and only to count more. A row no longer there (the master emptied the trail) or a
    // new cut-off (the run went past midnight) starts a row of its own.
    if (row && row->cutoff == cutoff) {
        PurgeRow updated = *row;
        updated.records += step.records;
        updated.audit_rows += step.audit_rows;
        auto st = db_->run_cached("UPDATE audit SET after=?1 WHERE id=?2",
                                  {sql::text(purge_audit_text(cutoff, updated.records, updated.audit_rows)),
                                   sql::integer(updated.id)});
        if (!st) return fail(std::move(st.error()));
        if (db_->changes() == 1) return updated;
    }
    if (auto st = write_audit(kWhoAuto, "기록 지움", std::nullopt, "",
                              purge_audit_text(cutoff, step.records, step.audit_rows), "");
        !st)
        return fail(std::move(st.error()));
    return PurgeRow{db_->last_insert_rowid(), cutoff, step.records, step.audit_rows};
}

Result<std::int64_t> Store::delete_range(std::string_view from, std::string_view to, bool include_parked) {
    const std::string status_clause = include_parked ? "" : " AND status IN ('out','void')";
    const std::vector<sql::Value> range{sql::text(std::string(from)), sql::text(std::string(to))};

    // The audit row that says what went is written in the same transaction:
    // no deletion without its trace, and a trace that cannot be written
    // undoes the deletion.
    auto deleted = sql::in_transaction(*db_, [&]() -> Result<std::int64_t> {
        auto st = db_->run(
            "DELETE FROM audit WHERE park_id IN (SELECT id FROM parks WHERE biz_in BETWEEN ?1 AND ?2" +
                status_clause + ")",
            range);
        if (!st) return fail(std::move(st.error()));
        st = db_->run("DELETE FROM parks WHERE biz_in BETWEEN ?1 AND ?2" + status_clause, range);
        if (!st) return fail(std::move(st.error()));
        const std::int64_t n = db_->changes();
        st = db_->run("DELETE FROM closings WHERE from_date BETWEEN ?1 AND ?2", range);
        if (!st) return fail(std::move(st.error()));
        st = write_audit(kWhoMaster, "기록 지움", std::nullopt, "",
                         std::string(from) + " ~ " + std::string(to) + " · " + std::to_string(n) + "건" +
                             (include_parked ? " (주차 중 포함)" : ""),
                         "");
        if (!st) return fail(std::move(st.error()));
        return n;
    });
    if (!deleted) return with_file_in_use_text(*db_, "기록 지우기 안 됨", std::move(deleted));
    (void)db_->exec("VACUUM");
    return deleted;
}

Result<std::int64_t> Store::wipe_all() {
    auto wiped = sql::in_transaction(*db_, [&]() -> Result<std::int64_t> {
        auto before = db_->query_int("SELECT count(*) FROM parks");
        if (!before) return fail(std::move(before.error()));
        const std::int64_t n = before->value_or(0);
        for (const char* table : {"DELETE FROM parks", "DELETE FROM audit", "DELETE FROM closings"})
            if (auto st = db_->run(table); !st) return fail(std::move(st.error()));
        // The trail starts again with the row that says it was emptied, in the same transaction.
        if (auto st = write_audit(kWhoMaster, "기록 전부 지움", std::nullopt, std::to_string(n) + "건", "0건", "시험 끝");
            !st)
            return fail(std::move(st.error()));
        return n;
    });
    if (!wiped) return with_file_in_use_text(*db_, "기록 전부 지우기 안 됨", std::move(wiped));
    (void)db_->exec("VACUUM");
    return wiped;
}

}  // namespace pomi
