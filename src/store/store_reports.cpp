// Report reads behind the closing screen, the printed summaries and the
// record-deletion page. They change nothing and never fail outward.
#include <system_error>

#include "core/src/saturating.h"
#include "store/period_scan.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {

// The four counting reports are one read of the period's records each
// (period_scan.cpp); closing_report reads the period once for all of them.

std::vector<StoreSummary> Store::store_summary(std::string_view from, std::string_view to) {
    return scan_period(*db_, from, to, kPartStores).stores;
}

std::vector<DayTotals> Store::daily_totals(std::string_view from, std::string_view to) {
    return scan_period(*db_, from, to, kPartDays).days;
}

std::vector<DiscountUsage> Store::discount_usage(std::string_view from, std::string_view to) {
    return scan_period(*db_, from, to, kPartDiscounts).discount_usage;
}

ClosingReport Store::closing_report(std::string_view from, std::string_view to) {
    // One read transaction for every section: they all see the same state of
    // the file, and the many short reads skip taking and dropping the file's
    // read lock one by one.
    auto snapshot = sql::Transaction::begin(*db_, sql::Transaction::Mode::Deferred);
    const unsigned parts = kPartStores | kPartDiscounts | kPartHours | (from != to ? kPartDays : 0u);
    PeriodFigures figures = scan_period(*db_, from, to, parts);
    FirstCorrections corrections = first_corrections(from, to, kReportCorrections);
    ClosingReport report;
    report.stores = std::move(figures.stores);
    report.days = std::move(figures.days);
    report.discount_usage = std::move(figures.discount_usage);
    report.full_discounts = full_discount_exits(from, to);
    report.hours = std::move(figures.hours);
    report.correction_count = corrections.count;
    report.corrections = std::move(corrections.rows);
    report.closing = last_closing(from);
    report.corrected = corrected_exits(from);
    if (snapshot) (void)snapshot->commit();
    return report;
}

std::optional<ClosingInfo> Store::last_closing(std::string_view date) {
    auto st = db_->cached(
        "SELECT version, closed_at, total_after, handover_cnt FROM closings WHERE kind='day' AND from_date=?1 "
        "ORDER BY version DESC LIMIT 1");
    if (!st || !st->bind(1, date)) return std::nullopt;
    auto row = st->step();
    if (!row || !*row) return std::nullopt;
    auto version = st->column_int(0);
    auto closed_at = st->column_text(1);
    auto total = st->column_int(2);
    auto handover = st->column_int(3);
    if (!version || !closed_at || !total || !handover) return std::nullopt;
    return ClosingInfo{*version, std::move(*closed_at), *total, *handover};
}

DbStats Store::stats() {
    DbStats out;
    const auto size_of = [](const std::filesystem::path& file) -> std::int64_t {
        std::error_code ec;
        const auto n = std::filesystem::file_size(file, ec);
        return ec ? 0 : static_cast<std::int64_t>(n);
    };
    const std::filesystem::path db_file = database_path();
    std::filesystem::path wal_file = db_file;
    wal_file += "-wal";
    out.file_bytes = saturating_add(size_of(db_file), size_of(wal_file));
    if (auto n = db_->query_int("SELECT count(*) FROM parks"); n && *n) out.parks = **n;
    if (auto n = db_->query_int("SELECT count(*) FROM audit"); n && *n) out.audit_rows = **n;
    if (auto st = db_->prepare("SELECT coalesce(min(biz_in),'') FROM parks")) {
        if (auto row = st->step(); row && *row) out.oldest_biz = st->column_text(0).value_or("");
    }
    return out;
}

}  // namespace pomi
