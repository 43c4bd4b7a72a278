#pragma once
// Reading records of table `parks` on the store's connection: every read of
// the table goes through query_parks, which reads kParkColumns.
#include <optional>
#include <string_view>
#include <vector>

#include "store/park.h"
#include "store/sqlite.h"

namespace pomi {

// The column list of every park query (26 columns, read by read_park_row).
inline constexpr const char* kParkColumns =
    "id, last4, plate, status, store_id_in, store_id, store_name, loc_short, in_at, out_at, "
    "out_manual, biz_in, biz_out,\n"
    "    park_min, fee_base, fee_extra, fee_before, discount_min, discount_amt, full_discount, "
    "full_reason, fee_after, discounts, edited, memo, corrected";

// Reads the current row of a statement that selects kParkColumns. Nothing
// when a column holds the wrong storage class (or NULL outside out_at and
// biz_out); an unreadable `discounts` text gives an empty discount list.
std::optional<Park> read_park_row(const sql::Stmt& row);

// "SELECT <kParkColumns> FROM parks <clause>" with ?1.. bound from `params`,
// through the statement cache. A failing step ends the list with the rows
// read so far; a row that cannot be read is skipped.
std::vector<Park> query_parks(sql::Db& db, std::string_view clause, const std::vector<sql::Value>& params = {});

}  // namespace pomi
