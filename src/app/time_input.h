#pragma once
// Typed times and dates: bare digits from a booth keyboard turned into the
// program's time-stamp texts; the calendar helpers come with core/src/calendar.h.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/src/calendar.h"

namespace pomi {

// "{date} HH:MM:00" when the typed text holds exactly four ASCII digits forming
// a valid hour (<= 23) and minute (<= 59); other characters are ignored. The
// date is not checked.
std::optional<std::string> parse_hhmm(std::string_view date, std::string_view typed);

// The digits '0'-'9' of the text typed this frame, in typing order.
std::string typed_digits(std::string_view typed_text);

}  // namespace pomi
