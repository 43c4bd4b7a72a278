/*
 * Builds CSV text for records. csv_field quotes a single field when needed, append_csv_line joins
 * fields into one LF-ended line, and parks_to_csv starts from the header and appends one line per
 * record, using discounts_csv_text for the discount column.
 */
#include "records/record_csv.h"

namespace pomi {

std::string csv_field(std::string_view text) {
    // Fields with no special character are copied unchanged; for example a"b becomes "a""b" once
    // quoted.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

void append_csv_line(std::string& out, std::span<const std::string> fields) {
    bool first = true;
    for (const std::string& field : fields) {
        if (!first) out += ',';
        first = false;
        out += csv_field(field);
    }
    out += '\n';
}

std::string discounts_csv_text(const std::vector<AppliedDiscount>& discounts) {
    std::string out;
    for (const AppliedDiscount& d : discounts) {
        if (!out.empty()) out += " / ";
        // A full discount gives just its name, and any other gives e.g. "name 30분"; entries are
        // separated by " / " with no leading separator.
        out += d.full ? d.name : d.name + " " + std::to_string(d.minutes) + "분";
    }
    return out;
}

std::string parks_to_csv(const std::vector<Park>& parks) {
    std::string out = kParkCsvHeader;
    for (const Park& p : parks) {
        // These 17 fields must stay in the order of kParkCsvHeader's columns. A car not yet out
        // gets an empty exit field, and an edited record gets "예".
        const std::string fields[] = {
            std::to_string(p.id),
            p.last4,
            p.plate,
            park_status_label(p.status),
            p.store_name,
            p.loc_short,
            p.in_at,
            p.out_at.value_or(""),
            std::to_string(p.park_min),
            std::to_string(p.fee_base),
            std::to_string(p.fee_extra),
            std::to_string(p.fee_before),
            std::to_string(p.discount_amt),
            std::to_string(p.fee_after),
            discounts_csv_text(p.discounts),
            p.full_reason,
            p.edited ? "예" : "",
        };
        append_csv_line(out, fields);
    }
    return out;
}

}  // namespace pomi
