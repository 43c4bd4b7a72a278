#pragma once
// Rows of the append-only audit trail as the readers hand them out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pomi {

// The rows whose kind the program's choices or their display depend on. A
// row keeps the word it was stored with (its `what`); each kind's word is
// written here once, and read back into the kind here only.
enum class AuditKind {
    Entry,              // "입차"
    Exit,               // "출차"
    Resettle,           // "다시 정산"
    ClosingCorrection,  // "마감 보정"
    ExitUndone,         // "출차 취소"
    VoidUndone,         // "입차 취소 되돌리기"
    FullDiscount,       // "전액 할인"
    ReceiptReprinted,   // "영수증 재발행"
    DayClosed,          // "영업 마감"
    DayClosedAgain,     // "마감 다시 확정"
    FeePolicySaved,     // "요금 정책 저장"
    Other,              // any other word
};

// The word a row of `kind` is stored with; empty for Other.
std::string_view audit_word(AuditKind kind);
// The kind of a row stored with `what`; Other for a word of no kind above.
AuditKind audit_kind(std::string_view what);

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

    AuditKind kind() const { return audit_kind(what); }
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

    AuditKind kind() const { return audit_kind(what); }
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

    AuditKind kind() const { return audit_kind(what); }
    bool operator==(const ParkHistoryRow&) const = default;
};

}  // namespace pomi
