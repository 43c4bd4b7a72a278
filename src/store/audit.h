#pragma once
// Rows of the append-only audit trail as the readers hand them out.
#include <cstdint>
#include <optional>
#include <string>

namespace pomi {

// The `who` texts of audit rows.
inline constexpr const char* kWhoDesk = "근무자";
inline constexpr const char* kWhoAdmin = "관리자";
inline constexpr const char* kWhoMaster = "마스터";
inline constexpr const char* kWhoAuto = "자동";

// One line of the audit log of a period (newest first).
struct AuditLogRow {
    std::string at;
    std::string who;
    std::string what;
    std::string last4;  // '' when the row names no car or the car is gone
    std::string before;
    std::string after;
    std::string reason;

    bool operator==(const AuditLogRow&) const = default;
};

// One line of the correction list of a period (oldest first).
struct CorrectionRow {
    std::string at;
    std::string last4;
    std::string what;
    std::string before;
    std::string after;
    std::string reason;

    bool operator==(const CorrectionRow&) const = default;
};

// The corrections of a period as the closing screen lists them: how many
// there are, and the first of them (oldest first).
struct FirstCorrections {
    std::int64_t count = 0;
    std::vector<CorrectionRow> rows;
};

// One line of a record's history, as the record-history dialog shows it.
struct ParkHistoryRow {
    std::string at;
    std::string what;
    std::string before;
    std::string after;
    std::string reason;

    bool operator==(const ParkHistoryRow&) const = default;
};

}  // namespace pomi
