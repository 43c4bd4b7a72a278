/*
 * Maps each audit kind to the word its rows are stored with and back again, using one table
 * scanned in order in both directions.
 */
#include "store/audit.h"

#include <array>
#include <utility>

namespace pomi {
namespace {

// There is one entry for every kind except Other, so audit_word returns an empty view for Other
// and no stored word maps to it.
constexpr std::array<std::pair<AuditKind, std::string_view>, 11> kWords = {{
    {AuditKind::Entry, "입차"},
    {AuditKind::Exit, "출차"},
    {AuditKind::Resettle, "다시 정산"},
    {AuditKind::ClosingCorrection, "마감 보정"},
    {AuditKind::ExitUndone, "출차 취소"},
    {AuditKind::VoidUndone, "입차 취소 되돌리기"},
    {AuditKind::FullDiscount, "전액 할인"},
    {AuditKind::ReceiptReprinted, "영수증 재발행"},
    {AuditKind::DayClosed, "영업 마감"},
    {AuditKind::DayClosedAgain, "마감 다시 확정"},
    {AuditKind::FeePolicySaved, "요금 정책 저장"},
}};

}  // namespace

std::string_view audit_word(AuditKind kind) {
    for (const auto& [k, word] : kWords)
        if (k == kind) return word;
    return {};
}

// Words are compared byte for byte, so a word with extra spaces or any other difference reads as
// Other.
AuditKind audit_kind(std::string_view what) {
    for (const auto& [kind, word] : kWords)
        if (word == what) return kind;
    return AuditKind::Other;
}

}  // namespace pomi
