// The append-only audit trail: the writer and its readers.
#include <algorithm>

#include "core/src/clock.h"
#include "core/src/saturating.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {
namespace {

// The three kinds of rows that name a car without marking its record edited.
bool leaves_edited_alone(std::string_view what) {
    const AuditKind kind = audit_kind(what);
    return kind == AuditKind::Entry || kind == AuditKind::Exit || kind == AuditKind::ReceiptReprinted;
}

sql::Value optional_id(std::optional<std::int64_t> id) { return id ? sql::integer(*id) : sql::null(); }

// The smallest text above every stamp whose date part (first ten bytes) is at
// most `to`: `to` with its last byte raised, trailing 0xFF bytes dropped
// first. Nothing when no such bound exists.
std::optional<std::string> date_upper_bound(std::string_view to) {
    if (to.size() > 10) return std::nullopt;
    std::string bound(to);
    while (!bound.empty() && static_cast<unsigned char>(bound.back()) == 0xFF) bound.pop_back();
    if (bound.empty()) return std::nullopt;
    bound.back() = static_cast<char>(static_cast<unsigned char>(bound.back()) + 1);
    return bound;
}

// The condition "the date part of `at` lies in [from, to]" with its
// parameters ?1.. . The date test stays, so the rows are exactly those of the
// test alone; the added bounds follow from it and spare reading the whole
// trail. By `at`: every such row has `at` in [from, upper bound), a range of
// an index on `at`. By id: those rows' ids lie between the smallest and
// largest id of that index range, a stretch of the table read in id order
// (ids follow the writing order, so the stretch holds little else).
struct DateRange {
    std::string condition;
    std::vector<sql::Value> params;
    std::string bounds;  // the added bounds alone (or the whole test): a cheaper test of a few more rows
};
enum class RangeBy { At, Id };
DateRange audit_date_range(std::string_view from, std::string_view to, RangeBy by) {
    DateRange r{"substr(a.at,1,10) BETWEEN ?1 AND ?2", {sql::text(std::string(from)), sql::text(std::string(to))}, {}};
    r.bounds = r.condition;
    if (auto upper = date_upper_bound(to)) {
        r.bounds = by == RangeBy::At ? "a.at>=?1 AND a.at<?3"
                                     : "a.id BETWEEN (SELECT min(id) FROM audit WHERE at>=?1 AND at<?3)"
                                       " AND (SELECT max(id) FROM audit WHERE at>=?1 AND at<?3)";
        r.condition = r.bounds + " AND " + r.condition;
        r.params.push_back(sql::text(std::move(*upper)));
    }
    return r;
}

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

// The plate digits (last4) of the records `ids` (ascending, distinct), in
// that order: "" for an id with no record or a NULL, nothing for digits that
// are not text. Ids close together are read in one walk along the table, a
// stretch at a time, which costs far less than one look-up per id.
std::vector<std::optional<std::string>> park_digits(sql::Db& db, const std::vector<std::int64_t>& ids) {
    constexpr std::int64_t kGap = 16;  // ids at most this far apart share a walk
    std::vector<std::optional<std::string>> out(ids.size(), std::string());
    auto st = db.cached("SELECT id, last4 FROM parks WHERE id BETWEEN ?1 AND ?2");
    if (!st) return out;
    std::size_t first = 0;
    while (first < ids.size()) {
        std::size_t last = first;
        while (last + 1 < ids.size() && ids[last + 1] - ids[last] <= kGap) ++last;
        if (!st->bind(1, ids[first]) || !st->bind(2, ids[last])) return out;
        std::size_t at = first;
        for (;;) {
            auto row = st->step();
            if (!row || !*row) break;
            const auto id = st->column_int(0);
            if (!id) continue;
            while (at <= last && ids[at] < *id) ++at;
            if (at > last) break;
            if (ids[at] != *id) continue;
            out[at] = st->column_is_null(1) ? std::optional<std::string>(std::string()) : st->column_text(1);
        }
        st->reset();
        first = last + 1;
    }
    return out;
}

// The rows `corrections` lists: everything but plain entries and exits,
// logins and first closings. The same list as the index audit_corrections
// (schema.h), which therefore holds exactly these rows.
constexpr const char* kNotPlainRow = "a.what NOT IN ('입차','출차','관리자 로그인','마감 확정','영업 마감')";
constexpr const char* kCorrectionColumns =
    "SELECT a.id, a.at, a.park_id, a.what, a.before, a.after, a.reason FROM audit a\n                   ";

// The correction rows of `st` (the columns of kCorrectionColumns) in the
// order written, each with the plate digits of its record, read afterwards
// along the table (park_digits) instead of one look-up per row. A row that
// cannot be read, or whose record's digits cannot, is left out. `expected`:
// the rows to make room for.
std::vector<CorrectionRow> read_corrections(sql::Db& db, sql::Stmt& st, std::size_t expected) {
    std::vector<CorrectionRow> rows;
    struct Key {
        std::int64_t id;
        std::optional<std::int64_t> park_id;
        std::size_t at;  // position in rows
        bool unreadable = false;
    };
    std::vector<Key> keys;
    rows.reserve(expected);
    keys.reserve(expected);
    for (;;) {
        auto row = st.step();
        if (!row || !*row) break;
        const auto id = st.column_int(0);
        const auto at = st.column_view(1);
        const auto what = st.column_view(3);
        const auto before = st.column_view(4);
        const auto after = st.column_view(5);
        const auto reason = st.column_view(6);
        if (!id || !at || !what || !before || !after || !reason) continue;
        keys.push_back(Key{*id, st.column_int(2), rows.size()});
        rows.push_back(CorrectionRow{std::string(*at), "", std::string(*what), std::string(*before),
                                     std::string(*after), std::string(*reason)});
    }
    st.reset();

    // The records named, each once.
    std::vector<std::int64_t> named;
    named.reserve(keys.size());
    for (const Key& k : keys)
        if (k.park_id) named.push_back(*k.park_id);
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    const std::vector<std::optional<std::string>> digits = park_digits(db, named);

    bool dropped = false;
    for (Key& k : keys) {
        if (!k.park_id) continue;
        const auto at = static_cast<std::size_t>(std::lower_bound(named.begin(), named.end(), *k.park_id) - named.begin());
        if (const std::optional<std::string>& d = digits[at]) {
            rows[k.at].last4 = *d;
        } else {
            k.unreadable = true;
            dropped = true;
        }
    }
    const auto by_id = [](const Key& a, const Key& b) { return a.id < b.id; };
    if (!dropped && std::is_sorted(keys.begin(), keys.end(), by_id)) return rows;
    std::sort(keys.begin(), keys.end(), by_id);
    std::vector<CorrectionRow> out;
    out.reserve(rows.size());
    for (const Key& k : keys)
        if (!k.unreadable) out.push_back(std::move(rows[k.at]));
    return out;
}

}  // namespace

Status Store::write_audit(std::string_view who, std::string_view what, std::optional<std::int64_t> park_id,
                          std::string_view before, std::string_view after, std::string_view reason) {
    auto row = db_->run_cached("INSERT INTO audit(at, who, what, park_id, before, after, reason) VALUES(?1,?2,?3,?4,?5,?6,?7)",
                       {sql::text(now_text()), sql::text(std::string(who)), sql::text(std::string(what)),
                        optional_id(park_id), sql::text(std::string(before)), sql::text(std::string(after)),
                        sql::text(std::string(reason))});
    Status mark = ok();
    if (park_id && !leaves_edited_alone(what))
        mark = db_->run_cached("UPDATE parks SET edited=1 WHERE id=?1", {sql::integer(*park_id)});
    return row ? mark : row;
}

void Store::audit(std::string_view who, std::string_view what, std::optional<std::int64_t> park_id,
                  std::string_view before, std::string_view after, std::string_view reason) {
    // Each statement stands alone; the record is marked even when the row was lost.
    (void)write_audit(who, what, park_id, before, after, reason);
}

void Store::audit_reprint(const Park& park) {
    audit(kWhoDesk, audit_word(AuditKind::ReceiptReprinted), park.id, "", "", "");
}

std::optional<std::string> Store::last_audit_at() {
    auto st = db_->prepare("SELECT max(at) FROM audit");
    if (!st) return std::nullopt;
    auto row = st->step();
    if (!row || !*row) return std::nullopt;
    return st->column_text(0);
}

std::vector<AuditLogRow> Store::audit_log(std::string_view from, std::string_view to) {
    const DateRange range = audit_date_range(from, to, RangeBy::Id);
    auto st = db_->prepare(
        "SELECT a.at, a.who, a.what, coalesce(p.last4,''), a.before, a.after, a.reason FROM audit a "
        "LEFT JOIN parks p ON p.id=a.park_id\n"
        "                   WHERE " + range.condition + " ORDER BY a.id DESC LIMIT 3000");
    if (!st || !st->bind_all(range.params)) return {};
    return read_text_rows<AuditLogRow>(*st, 7, [](std::vector<std::string>& c) {
        return AuditLogRow{std::move(c[0]), std::move(c[1]), std::move(c[2]), std::move(c[3]),
                           std::move(c[4]), std::move(c[5]), std::move(c[6])};
    });
}

std::vector<CorrectionRow> Store::corrections(std::string_view from, std::string_view to) {
    // They come in the order of `at` (the index audit_corrections) and are
    // put in the order written by read_corrections, which is cheaper than
    // sorting whole rows in SQL.
    const DateRange range = audit_date_range(from, to, RangeBy::At);
    auto st = db_->cached(std::string(kCorrectionColumns) + "WHERE " + range.condition + " AND " + kNotPlainRow);
    if (!st || !st->bind_all(range.params)) return {};
    // Room for every row in one allocation, from the index alone: the
    // bounds without the date test count the rows or a few more.
    std::size_t expected = 0;
    if (auto n = db_->query_int("SELECT count(*) FROM audit a WHERE " + range.bounds + " AND " + kNotPlainRow,
                               range.params);
        n && *n && **n > 0)
        expected = static_cast<std::size_t>(**n);
    return read_corrections(*db_, *st, expected);
}

FirstCorrections Store::first_corrections(std::string_view from, std::string_view to, std::size_t limit) {
    // The count and the ids come from the index audit_corrections alone
    // (it holds `at` and stands for the `what` test); only the rows listed
    // are read from the table.
    FirstCorrections out;
    const DateRange range = audit_date_range(from, to, RangeBy::At);
    std::optional<std::int64_t> counted;  // nothing when the count cannot be read
    if (auto n = db_->query_int("SELECT count(*) FROM audit a WHERE " + range.condition + " AND " + kNotPlainRow,
                               range.params);
        n && *n)
        counted = std::max<std::int64_t>(**n, 0);
    if (limit > 0 && counted != 0) {
        std::vector<sql::Value> params = range.params;
        params.push_back(sql::integer(static_cast<std::int64_t>(std::min<std::size_t>(limit, kInt64Max))));
        // "+a.id": the first ids are picked from the index's rows, not by
        // walking the table in id order from its start.
        auto st = db_->cached(std::string(kCorrectionColumns) +
                             "WHERE a.id IN (SELECT a.id FROM audit a WHERE " + range.condition + " AND " +
                             kNotPlainRow + " ORDER BY +a.id LIMIT ?" + std::to_string(params.size()) + ")");
        const std::size_t expected = counted ? std::min(limit, static_cast<std::size_t>(*counted)) : 0;
        if (st && st->bind_all(params)) out.rows = read_corrections(*db_, *st, expected);
    }
    out.count = counted.value_or(static_cast<std::int64_t>(out.rows.size()));
    return out;
}

std::vector<ParkHistoryRow> Store::park_history(std::int64_t park_id) {
    auto st = db_->prepare("SELECT at, what, before, after, reason FROM audit WHERE park_id=?1 ORDER BY id");
    if (!st || !st->bind(1, park_id)) return {};
    return read_text_rows<ParkHistoryRow>(*st, 5, [](std::vector<std::string>& c) {
        return ParkHistoryRow{std::move(c[0]), std::move(c[1]), std::move(c[2]), std::move(c[3]),
                              std::move(c[4])};
    });
}

}  // namespace pomi
