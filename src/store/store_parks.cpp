// Park queries: every read of table `parks` goes through query_parks.
#include "core/src/clock.h"
#include "store/park_query.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {

namespace {

// Reads every row of a park statement. Strict: a row that cannot be read is
// an error as well; otherwise it is skipped. A failing step ends the list
// with an error either way; query_parks keeps the rows read so far.
struct ParkRows {
    std::vector<Park> rows;
    std::optional<Error> error;
};

// `reuse`: a list whose memory the rows are read into (emptied first).
ParkRows read_parks(sql::Db& db, std::string_view clause, const std::vector<sql::Value>& params, bool strict,
                    std::vector<Park> reuse = {}) {
    ParkRows out;
    out.rows = std::move(reuse);
    out.rows.clear();
    std::string text = "SELECT ";
    text += kParkColumns;
    text += " FROM parks ";
    text += clause;
    auto st = db.cached(text);
    if (!st) {
        out.error = std::move(st.error());
        return out;
    }
    if (auto bound = st->bind_all(params); !bound) {
        out.error = std::move(bound.error());
        return out;
    }
    for (;;) {
        auto row = st->step();
        if (!row) {
            out.error = std::move(row.error());
            break;
        }
        if (!*row) break;
        if (auto park = read_park_row(*st)) {
            out.rows.push_back(std::move(*park));
        } else if (strict) {
            out.error = Error(ErrorKind::Damaged, "값을 읽을 수 없는 기록이 있어요");
            break;
        }
    }
    return out;
}

}  // namespace

std::vector<Park> query_parks(sql::Db& db, std::string_view clause, const std::vector<sql::Value>& params) {
    return read_parks(db, clause, params, false).rows;  // an error ends the list with the rows read so far
}

std::optional<Park> Store::park_by_id(std::int64_t id) {
    auto rows = query_parks(*db_, "WHERE id=?1", {sql::integer(id)});
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::vector<Park> Store::parked_cars() {
    return query_parks(*db_, "WHERE status='in' ORDER BY in_at DESC, id DESC");
}

Result<std::vector<Park>> Store::find_parked_by_last4(std::string_view last4) {
    ParkRows found = read_parks(*db_, "WHERE status='in' AND last4=?1 ORDER BY in_at, id",
                                {sql::text(std::string(last4))}, true);
    if (found.error) return fail(found.error->wrapped("차량 기록을 읽지 못했어요: "));
    return std::move(found.rows);
}

std::vector<Park> Store::today_history(std::string_view last4) {
    return query_parks(*db_, "WHERE last4=?1 AND biz_in=?2 AND status!='in' ORDER BY in_at DESC",
                       {sql::text(std::string(last4)), sql::text(today_text())});
}

std::vector<Park> Store::corrected_exits(std::string_view biz_date) {
    // "+status": the biz_out index finds the day's few rows; the status index would walk every exit.
    return query_parks(*db_, "WHERE +status='out' AND corrected=1 AND biz_out=?1 ORDER BY in_at",
                       {sql::text(std::string(biz_date))});
}

std::vector<Park> Store::full_discount_exits(std::string_view from, std::string_view to) {
    return query_parks(*db_, "WHERE +status='out' AND full_discount=1 AND biz_out BETWEEN ?1 AND ?2 ORDER BY out_at",
                       {sql::text(std::string(from)), sql::text(std::string(to))});
}

std::vector<Park> Store::handover_cars(std::vector<Park> reuse) {
    if (reuse.capacity() == 0) {
        // The first read of a run: room for every car at once, so the list is
        // not moved into ever larger memory while it grows. Any error shows in the read below.
        auto count = db_->query_int("SELECT count(*) FROM parks INDEXED BY parks_handover WHERE status='handover'");
        if (count && *count && **count > 0) reuse.reserve(static_cast<std::size_t>(**count));
    }
    // Named, because without statistics the planner would rather take
    // parks_open and sort.
    return read_parks(*db_, "INDEXED BY parks_handover WHERE status='handover' ORDER BY in_at, id", {}, false,
                      std::move(reuse))
        .rows;
}

}  // namespace pomi
