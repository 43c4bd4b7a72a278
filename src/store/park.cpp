/*
 * Turns stored rows of `parks` into Park values and maps ParkStatus to and from its stored and
 * shown texts. read_park_row reads each column by its place in kParkColumns through RowReader,
 * which keeps reading past a bad column and reports the failure once, at the end.
 */
#include "store/park.h"
#include "store/park_query.h"

#include "store/sqlite.h"

namespace pomi {

// In, and any value outside the four named ones, falls out of the switch to "in", the same text
// park_status_from_text gives back In for.
const char* park_status_text(ParkStatus status) {
    switch (status) {
        case ParkStatus::Out: return "out";
        case ParkStatus::Void: return "void";
        case ParkStatus::Handover: return "handover";
        case ParkStatus::In: break;
    }
    return "in";
}

ParkStatus park_status_from_text(std::string_view text) {
    if (text == "out") return ParkStatus::Out;
    if (text == "void") return ParkStatus::Void;
    if (text == "handover") return ParkStatus::Handover;
    return ParkStatus::In;
}

// The same fall-through as park_status_text: In ends at the shared return below.
const char* park_status_label(ParkStatus status) {
    switch (status) {
        case ParkStatus::Out: return "출차";
        case ParkStatus::Void: return "입차 취소";
        case ParkStatus::Handover: return "보안실 인계";
        case ParkStatus::In: break;
    }
    return "주차 중";
}

namespace {

// Reads columns in order into fields; the first unreadable one marks the row bad.
struct RowReader {
    // Held by reference, so the statement must outlive the reader and stay on its current row.
    const sql::Stmt& row;
    bool good = true;

    // A failed read gives 0 and clears `good` instead of stopping, so a whole row can be read
    // straight through and checked once.
    std::int64_t i64(int col) {
        auto v = row.column_int(col);
        if (!v) good = false;
        return v.value_or(0);
    }
    bool flag(int col) { return i64(col) != 0; }
    std::string text(int col) {
        auto v = row.column_text(col);
        if (!v) good = false;
        return v ? std::move(*v) : std::string();
    }
    // NULL is a value here, not a failure: it gives nothing and leaves `good` as it was, while any
    // other unreadable text still clears it.
    std::optional<std::string> optional_text(int col) {
        if (row.column_is_null(col)) return std::nullopt;
        return text(col);
    }
};

}  // namespace

std::optional<Park> read_park_row(const sql::Stmt& row) {
    RowReader r{row};
    // The discounts text (column 22) is read first, so a row whose discounts column cannot be read
    // is dropped before anything is built; a text that reads but does not parse only empties the
    // list further down.
    const std::string discounts = r.text(22);
    if (!r.good) return std::nullopt;

    Park p;
    p.id = r.i64(0);
    p.last4 = r.text(1);
    p.plate = r.text(2);
    p.status = park_status_from_text(r.text(3));
    p.store_id_in = r.i64(4);
    p.store_id = r.i64(5);
    p.store_name = r.text(6);
    p.loc_short = r.text(7);
    p.in_at = r.text(8);
    p.out_at = r.optional_text(9);
    p.out_manual = r.flag(10);
    p.biz_in = r.text(11);
    p.biz_out = r.optional_text(12);
    p.park_min = r.i64(13);
    p.fee_base = r.i64(14);
    p.fee_extra = r.i64(15);
    p.fee_before = r.i64(16);
    p.discount_min = r.i64(17);
    p.discount_amt = r.i64(18);
    p.full_discount = r.flag(19);
    p.full_reason = r.text(20);
    p.fee_after = r.i64(21);
    p.discounts = parse_applied_discounts(discounts).value_or(std::vector<AppliedDiscount>{});
    p.edited = r.flag(23);
    p.memo = r.text(24);
    p.corrected = r.flag(25);
    // Catches a bad column among the rest; each index is that field's place in kParkColumns, for
    // example 9 is out_at.
    if (!r.good) return std::nullopt;
    return p;
}

}  // namespace pomi
