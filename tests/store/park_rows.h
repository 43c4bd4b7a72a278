#pragma once
// Hand-built rows of table `parks`, written straight into the database so a
// test controls every column the reports read.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "store/reports.h"
#include "tests/support/store_access.h"

namespace pomi {

// Readable failure messages for the report rows.
inline void PrintTo(const StoreSummary& s, std::ostream* os) {
    *os << "{" << s.store_id << " " << s.name << " in " << s.in_cnt << " out " << s.out_cnt << " " << s.fee_before
        << "/" << s.discount_amt << "/" << s.fee_after << " dc " << s.discount_cnt << " full " << s.full_cnt
        << " avg " << s.avg_min << " max " << s.max_min << "}";
}
inline void PrintTo(const DayTotals& d, std::ostream* os) {
    *os << "{" << d.date << " in " << d.in_cnt << " out " << d.out_cnt << " " << d.fee_before << "/"
        << d.discount_amt << "/" << d.fee_after << " full " << d.full_cnt << " avg " << d.avg_min << "}";
}
inline void PrintTo(const DiscountUsage& u, std::ostream* os) {
    *os << "{" << u.store_name << " " << u.name << " cars " << u.cars << " sheets " << u.sheets << " min "
        << u.minutes << "}";
}
inline void PrintTo(const HourCount& h, std::ostream* os) {
    *os << "{h" << h.hour << " in " << h.in_cnt << " out " << h.out_cnt << " amt " << h.amount << "}";
}

}  // namespace pomi

namespace pomi::test {

struct ParkRow {
    std::string last4 = "1234";
    std::string plate = "12가 1234";
    std::string status = "out";
    std::int64_t store_id = 1;
    std::string store_name = "공예관";
    std::string in_at = "2026-11-22 09:00:00";
    std::optional<std::string> out_at = "2026-11-22 10:00:00";  // biz_out = the date of in_at when set
    std::int64_t park_min = 60;
    std::int64_t fee_before = 4000;
    std::int64_t discount_amt = 0;
    std::int64_t fee_after = 4000;
    bool full = false;
    std::string discounts = "[]";
    bool edited = false;
    bool corrected = false;
};

// Inserts the row and returns its id; biz_in (and biz_out when out_at is set)
// is the date part of in_at.
inline std::int64_t insert_park_row(sql::Db& db, const ParkRow& r) {
    const std::string biz = r.in_at.substr(0, 10);
    auto st = db.run(
        "INSERT INTO parks(last4, plate, status, store_id_in, store_id, store_name, in_at, out_at, biz_in, biz_out, "
        "park_min, fee_before, discount_amt, fee_after, full_discount, discounts, edited, corrected, created_at) "
        "VALUES(?1,?2,?3,?4,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?6)",
        {sql::text(r.last4), sql::text(r.plate), sql::text(r.status), sql::integer(r.store_id),
         sql::text(r.store_name), sql::text(r.in_at), r.out_at ? sql::text(*r.out_at) : sql::null(),
         sql::text(biz), r.out_at ? sql::text(biz) : sql::null(), sql::integer(r.park_min),
         sql::integer(r.fee_before), sql::integer(r.discount_amt), sql::integer(r.fee_after), sql::flag(r.full),
         sql::text(r.discounts), sql::flag(r.edited), sql::flag(r.corrected)});
    EXPECT_TRUE(st.has_value()) << (st ? "" : st.error().text());
    return db.last_insert_rowid();
}

// A settled exit that left at its entry time `in_at`.
inline ParkRow settled(std::string last4, std::string plate, std::string in_at) {
    ParkRow r;
    r.last4 = std::move(last4);
    r.plate = std::move(plate);
    r.in_at = in_at;
    r.out_at = std::move(in_at);
    return r;
}

// A parked car of `in_at`.
inline ParkRow parked(std::string in_at, std::string last4 = "1234") {
    ParkRow r;
    r.status = "in";
    r.in_at = std::move(in_at);
    r.out_at.reset();
    r.last4 = last4;
    r.plate = "12가 " + last4;
    r.park_min = r.fee_before = r.fee_after = 0;
    return r;
}

}  // namespace pomi::test
