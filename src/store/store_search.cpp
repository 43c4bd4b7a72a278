// The record search: conditions joined from a SearchFilter, every outside
// text bound as a parameter, and one row read past the limit so that a cut
// list is reported instead of passing for the whole result.
#include "core/src/text.h"
#include "store/park_query.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {
namespace {

bool four_ascii_digits(std::string_view text) {
    if (text.size() != 4) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

SearchResult Store::search(const SearchFilter& filter) {
    std::string clause = "WHERE 1=1";
    std::vector<sql::Value> params;
    const auto add = [&](std::string condition, sql::Value value) {
        params.push_back(std::move(value));
        clause += " AND " + condition + "?" + std::to_string(params.size());
    };

    const std::string text = trim(filter.text);
    const bool by_number = four_ascii_digits(text);
    if (by_number) {
        add("last4=", sql::text(text));
    } else if (!text.empty()) {
        // LIKE keeps its wildcards: a typed % or _ matches like in any search field.
        add("plate LIKE ", sql::text("%" + text + "%"));
    }
    const std::string column = filter.by_out ? "biz_out" : "biz_in";
    if (!filter.from.empty()) add(column + ">=", sql::text(filter.from));
    if (!filter.to.empty()) add(column + "<=", sql::text(filter.to));
    if (filter.store_id) add("store_id=", sql::integer(*filter.store_id));
    // Nearly every record is settled: for "out" alone the status index would
    // only lead the search through most of the table, so "+" keeps it off it
    // (with the four digits it still finds them at once).
    if (filter.status) {
        const bool every_settled = *filter.status == ParkStatus::Out && !by_number;
        add(every_settled ? "+status=" : "status=", sql::text(park_status_text(*filter.status)));
    }
    switch (filter.discount) {
        case DiscountFilter::NoDiscount: clause += " AND discount_amt=0"; break;
        case DiscountFilter::WithDiscount: clause += " AND discount_amt>0"; break;
        case DiscountFilter::FullOnly: clause += " AND full_discount=1"; break;
        case DiscountFilter::Any: break;
    }
    if (filter.edited_only) clause += " AND edited=1";
    // Newest entry first, then the higher ticket number. biz_in is the date
    // part of in_at (both are written together), so putting it in front keeps
    // that order and lets the (biz_in, in_at) index hand out the rows already
    // sorted, stopping at the limit instead of sorting a whole period. A
    // four-digit number (a few records anywhere) and a range of exit dates
    // (read through their own index) are sorted instead.
    const bool sorted_by_index = !by_number && !(filter.by_out && (!filter.from.empty() || !filter.to.empty()));
    clause += sorted_by_index ? " ORDER BY biz_in DESC, in_at DESC, id DESC" : " ORDER BY in_at DESC, id DESC";
    clause += " LIMIT " + std::to_string(kSearchLimit + 1);

    SearchResult result;
    result.parks = query_parks(*db_, clause, params);
    if (result.parks.size() > kSearchLimit) {
        result.parks.resize(kSearchLimit);
        result.cut = true;
    }
    return result;
}

}  // namespace pomi
