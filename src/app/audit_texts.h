#pragma once
// How the before and after values of an audit row read on screen (record
// history, the administrator's log, the closing screen's corrections). The
// rows keep the texts they were written with; only their display changes:
// parts left empty are left out with their separator, an empty discount list
// ("할인[]", "할인 []") is left out, and amounts carry thousands commas; digits
// in names ("1000원샵") stay as written.
#include <string>
#include <string_view>

#include "store/audit.h"

namespace pomi {

// " · {before} → {after}" for a row of `kind`; " · {after}" when nothing was
// there before, " · {before} → 없음" when nothing is there after, "" when both
// are empty. The amounts of a full discount ("12000" → "0") read as money; the
// other rows group the amounts at the places their writers put them.
std::string audit_change_text(AuditKind kind, std::string_view before, std::string_view after);

}  // namespace pomi
