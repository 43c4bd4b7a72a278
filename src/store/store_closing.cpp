// Day closing: the hand-over of the cars still parked and a new version of
// the day's closing with its per-store totals, all in one transaction.
#include <cstdio>

#include "core/src/clock.h"
#include "core/src/saturating.h"
#include "core/src/text.h"
#include "store/period_scan.h"
#include "store/store.h"

namespace pomi {
namespace {

// A JSON string: quotes and backslashes escaped, control characters as the
// short escapes or \u00xx, everything else (Korean too) as UTF-8; bytes that
// are not UTF-8 become U+FFFD so the text stays valid JSON.
void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = next_code_point(text, pos);
        switch (cp) {
            case U'"': out += "\\\""; break;
            case U'\\': out += "\\\\"; break;
            case U'\b': out += "\\b"; break;
            case U'\t': out += "\\t"; break;
            case U'\n': out += "\\n"; break;
            case U'\f': out += "\\f"; break;
            case U'\r': out += "\\r"; break;
            default:
                if (cp < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
                    out += buf;
                } else {
                    append_utf8(out, cp);
                }
        }
    }
    out += '"';
}

}  // namespace

std::string closing_totals_json(const std::vector<StoreSummary>& totals) {
    std::string out = "[";
    for (std::size_t i = 0; i < totals.size(); ++i) {
        if (i > 0) out += ',';
        const StoreSummary& s = totals[i];
        out += '[';
        append_json_string(out, s.name);
        out += ',' + std::to_string(s.out_cnt) + ',' + std::to_string(s.fee_after) + ',' +
               std::to_string(s.discount_amt) + ']';
    }
    out += ']';
    return out;
}

Result<DayClosed> Store::close_day(std::string_view date, bool hand_over) {
    const std::string day(date);
    std::int64_t total_after = 0;
    std::int64_t handover_cnt = 0;

    auto closed = sql::in_transaction(db_, [&]() -> Result<DayClosed> {
        DayClosed result;
        if (hand_over) {
            auto st = db_.run("UPDATE parks SET status='handover' WHERE status='in' AND biz_in<=?1",
                              {sql::text(day)});
            if (!st) return fail(std::move(st.error()));
            result.handed = db_.changes();
        }

        // Totals that cannot be read fail the closing: it never records 0 takings for a failed read.
        PeriodFigures figures = scan_period(db_, day, day, kPartStores);
        if (!figures.whole) return fail(kClosingTotalsUnread);
        const std::vector<StoreSummary> totals = std::move(figures.stores);
        total_after = 0;
        for (const StoreSummary& s : totals) total_after = saturating_add(total_after, s.fee_after);

        auto count = db_.query_int("SELECT count(*) FROM parks WHERE status='handover' AND biz_in=?1",
                                   {sql::text(day)});
        if (!count) return fail(std::move(count.error()));
        handover_cnt = count->value_or(0);

        auto version = db_.query_int(
            "SELECT coalesce(max(version),0)+1 FROM closings WHERE kind='day' AND from_date=?1", {sql::text(day)});
        if (!version) return fail(std::move(version.error()));
        result.version = version->value_or(1);

        auto st = db_.run(
            "INSERT INTO closings(kind, from_date, to_date, version, closed_at, total_after, handover_cnt, "
            "totals_json) VALUES('day',?1,?1,?2,?3,?4,?5,?6)",
            {sql::text(day), sql::integer(result.version), sql::text(now_text()), sql::integer(total_after),
             sql::integer(handover_cnt), sql::text(closing_totals_json(totals))});
        if (!st) return fail(std::move(st.error()));
        // Its audit row in the same transaction: one commit, and no closing without its row.
        st = write_audit(kWhoDesk, result.version == 1 ? "영업 마감" : "마감 다시 확정", std::nullopt, "",
                         day + " " + std::to_string(result.version) + "판 · 받은 돈 " +
                             std::to_string(total_after) + "원 · 보안실 인계 " + std::to_string(handover_cnt) +
                             "대",
                         "");
        if (!st) return fail(std::move(st.error()));
        return result;
    });
    return closed;
}

}  // namespace pomi
