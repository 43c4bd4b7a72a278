// Day closing: the hand-over of the cars still parked and a new version of
// the day's closing with its per-store totals, all in one transaction.
#include <nlohmann/json.hpp>

#include "core/src/clock.h"
#include "core/src/saturating.h"
#include "store/file_in_use.h"
#include "store/period_scan.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {

// Each store as [name, exits, fee after discounts, discounts]; bytes of a name
// that are not UTF-8 become U+FFFD so the text stays valid JSON.
std::string closing_totals_json(const std::vector<StoreSummary>& totals) {
    nlohmann::json rows = nlohmann::json::array();
    for (const StoreSummary& s : totals) rows.push_back({s.name, s.out_cnt, s.fee_after, s.discount_amt});
    return rows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Result<DayClosed> Store::close_day(std::string_view date, bool hand_over) {
    const std::string day(date);
    std::int64_t total_after = 0;
    std::int64_t handover_cnt = 0;
    bool totals_unread = false;

    auto closed = sql::in_transaction(*db_, [&]() -> Result<DayClosed> {
        DayClosed result;
        if (hand_over) {
            auto st = db_->run("UPDATE parks SET status='handover' WHERE status='in' AND biz_in<=?1",
                              {sql::text(day)});
            if (!st) return fail(std::move(st.error()));
            result.handed = db_->changes();
        }

        // Totals that cannot be read fail the closing: it never records 0 takings for a failed read.
        PeriodFigures figures = scan_period(*db_, day, day, kPartStores);
        if (!figures.whole) {
            totals_unread = true;
            return refuse(kClosingTotalsUnread);
        }
        const std::vector<StoreSummary> totals = std::move(figures.stores);
        total_after = 0;
        for (const StoreSummary& s : totals) total_after = saturating_add(total_after, s.fee_after);

        auto count = db_->query_int("SELECT count(*) FROM parks WHERE status='handover' AND biz_in=?1",
                                   {sql::text(day)});
        if (!count) return fail(std::move(count.error()));
        handover_cnt = count->value_or(0);

        auto version = db_->query_int(
            "SELECT coalesce(max(version),0)+1 FROM closings WHERE kind='day' AND from_date=?1", {sql::text(day)});
        if (!version) return fail(std::move(version.error()));
        result.version = version->value_or(1);

        auto st = db_->run(
            "INSERT INTO closings(kind, from_date, to_date, version, closed_at, total_after, handover_cnt, "
            "totals_json) VALUES('day',?1,?1,?2,?3,?4,?5,?6)",
            {sql::text(day), sql::integer(result.version), sql::text(now_text()), sql::integer(total_after),
             sql::integer(handover_cnt), sql::text(closing_totals_json(totals))});
        if (!st) return fail(std::move(st.error()));
        // Its audit row in the same transaction: one commit, and no closing without its row.
        st = write_audit(kWhoDesk, audit_word(result.version == 1 ? AuditKind::DayClosed : AuditKind::DayClosedAgain), std::nullopt, "",
                         day + " " + std::to_string(result.version) + "판 · 받은 돈 " +
                             std::to_string(total_after) + "원 · 보안실 인계 " + std::to_string(handover_cnt) +
                             "대",
                         "");
        if (!st) return fail(std::move(st.error()));
        return result;
    });
    // Every failure says that the day was not closed; the unread totals say so themselves.
    if (!closed && !totals_unread)
        return fail(write_failure_text(*db_, kDayNotClosed, closed.error().wrapped(std::string(kDayNotClosed) + ": ")));
    return closed;
}

}  // namespace pomi
