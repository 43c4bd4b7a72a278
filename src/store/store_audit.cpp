// The append-only audit trail: the writer and its readers.
#include "core/src/clock.h"
#include "store/store.h"

namespace pomi {
namespace {

// The three `what` texts that name a car without marking its record edited.
bool leaves_edited_alone(std::string_view what) {
    return what == "입차" || what == "출차" || what == "영수증 재발행";
}

sql::Value optional_id(std::optional<std::int64_t> id) { return id ? sql::integer(*id) : sql::null(); }

// Reads every row of `st` whose columns 0..n-1 are all text; an error ends the list.
template <class Row, class Make>
std::vector<Row> read_text_rows(sql::Stmt& st, int n, Make make) {
    std::vector<Row> out;
    for (;;) {
        auto row = st.step();
        if (!row || !*row) break;
        std::vector<std::string> cols;
        cols.reserve(static_cast<std::size_t>(n));
        bool good = true;
        for (int i = 0; i < n && good; ++i) {
            auto v = st.column_text(i);
            if (!v) good = false;
            else cols.push_back(std::move(*v));
        }
        if (good) out.push_back(make(cols));
    }
    return out;
}

}  // namespace

Status Store::write_audit(std::string_view who, std::string_view what, std::optional<std::int64_t> park_id,
                          std::string_view before, std::string_view after, std::string_view reason) {
    auto row = db_.run("INSERT INTO audit(at, who, what, park_id, before, after, reason) VALUES(?1,?2,?3,?4,?5,?6,?7)",
                       {sql::text(now_text()), sql::text(std::string(who)), sql::text(std::string(what)),
                        optional_id(park_id), sql::text(std::string(before)), sql::text(std::string(after)),
                        sql::text(std::string(reason))});
    Status mark = ok();
    if (park_id && !leaves_edited_alone(what))
        mark = db_.run("UPDATE parks SET edited=1 WHERE id=?1", {sql::integer(*park_id)});
    return row ? mark : row;
}

void Store::audit(std::string_view who, std::string_view what, std::optional<std::int64_t> park_id,
                  std::string_view before, std::string_view after, std::string_view reason) {
    // Each statement stands alone; the record is marked even when the row was lost.
    (void)write_audit(who, what, park_id, before, after, reason);
}

void Store::audit_reprint(const Park& park) { audit(kWhoDesk, "영수증 재발행", park.id, "", "", ""); }

std::optional<std::string> Store::last_audit_at() {
    auto st = db_.prepare("SELECT max(at) FROM audit");
    if (!st) return std::nullopt;
    auto row = st->step();
    if (!row || !*row) return std::nullopt;
    return st->column_text(0);
}

std::vector<AuditLogRow> Store::audit_log(std::string_view from, std::string_view to) {
    auto st = db_.prepare(
        "SELECT a.at, a.who, a.what, coalesce(p.last4,''), a.before, a.after, a.reason FROM audit a "
        "LEFT JOIN parks p ON p.id=a.park_id\n"
        "                   WHERE substr(a.at,1,10) BETWEEN ?1 AND ?2 ORDER BY a.id DESC LIMIT 3000");
    if (!st || !st->bind(1, from) || !st->bind(2, to)) return {};
    return read_text_rows<AuditLogRow>(*st, 7, [](std::vector<std::string>& c) {
        return AuditLogRow{std::move(c[0]), std::move(c[1]), std::move(c[2]), std::move(c[3]),
                           std::move(c[4]), std::move(c[5]), std::move(c[6])};
    });
}

std::vector<CorrectionRow> Store::corrections(std::string_view from, std::string_view to) {
    auto st = db_.prepare(
        "SELECT a.at, coalesce(p.last4,''), a.what, a.before, a.after, a.reason FROM audit a "
        "LEFT JOIN parks p ON p.id=a.park_id\n"
        "                   WHERE substr(a.at,1,10) BETWEEN ?1 AND ?2 AND a.what NOT IN "
        "('입차','출차','관리자 로그인','마감 확정','영업 마감') ORDER BY a.id");
    if (!st || !st->bind(1, from) || !st->bind(2, to)) return {};
    return read_text_rows<CorrectionRow>(*st, 6, [](std::vector<std::string>& c) {
        return CorrectionRow{std::move(c[0]), std::move(c[1]), std::move(c[2]),
                             std::move(c[3]), std::move(c[4]), std::move(c[5])};
    });
}

std::vector<ParkHistoryRow> Store::park_history(std::int64_t park_id) {
    auto st = db_.prepare("SELECT at, what, before, after, reason FROM audit WHERE park_id=?1 ORDER BY id");
    if (!st || !st->bind(1, park_id)) return {};
    return read_text_rows<ParkHistoryRow>(*st, 5, [](std::vector<std::string>& c) {
        return ParkHistoryRow{std::move(c[0]), std::move(c[1]), std::move(c[2]), std::move(c[3]),
                              std::move(c[4])};
    });
}

}  // namespace pomi
