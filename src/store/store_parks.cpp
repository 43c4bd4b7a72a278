// Park queries: every read of table `parks` goes through query_parks.
#include "core/src/clock.h"
#include "store/store.h"

namespace pomi {

std::vector<Park> Store::query_parks(std::string_view clause, const std::vector<sql::Value>& params) {
    std::vector<Park> out;
    std::string text = "SELECT ";
    text += kParkColumns;
    text += " FROM parks ";
    text += clause;
    auto st = db_.cached(text);
    if (!st || !st->bind_all(params)) return out;
    for (;;) {
        auto row = st->step();
        if (!row || !*row) break;  // an error ends the list with the rows read so far
        if (auto park = read_park_row(*st)) out.push_back(std::move(*park));
    }
    return out;
}

std::optional<Park> Store::park_by_id(std::int64_t id) {
    auto rows = query_parks("WHERE id=?1", {sql::integer(id)});
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::vector<Park> Store::parked_cars() {
    return query_parks("WHERE status='in' ORDER BY in_at DESC, id DESC");
}

std::vector<Park> Store::parked_by_last4(std::string_view last4) {
    return query_parks("WHERE status='in' AND last4=?1 ORDER BY in_at, id", {sql::text(std::string(last4))});
}

std::vector<Park> Store::today_history(std::string_view last4) {
    return query_parks("WHERE last4=?1 AND biz_in=?2 AND status!='in' ORDER BY in_at DESC",
                       {sql::text(std::string(last4)), sql::text(today_text())});
}

std::vector<Park> Store::corrected_exits(std::string_view biz_date) {
    // "+status": the biz_out index finds the day's few rows; the status index would walk every exit.
    return query_parks("WHERE +status='out' AND corrected=1 AND biz_out=?1 ORDER BY in_at",
                       {sql::text(std::string(biz_date))});
}

std::vector<Park> Store::full_discount_exits(std::string_view from, std::string_view to) {
    return query_parks("WHERE +status='out' AND full_discount=1 AND biz_out BETWEEN ?1 AND ?2 ORDER BY out_at",
                       {sql::text(std::string(from)), sql::text(std::string(to))});
}

std::vector<Park> Store::handover_cars() {
    return query_parks("WHERE status='handover' ORDER BY in_at, id");
}

}  // namespace pomi
