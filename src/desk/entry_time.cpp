/*
 * Decides the entry time to save. When the field is untouched it uses the dialog's opening minute;
 * otherwise it uses the typed HHMM on now's date, refused when unreadable or later than now.
 */
#include "desk/entry_time.h"

#include "app/time_input.h"
#include "core/src/text.h"

namespace pomi {

Result<EntryTime> entry_time(std::string_view time_text, std::string_view shown_time, std::string_view opened_at,
                             std::string_view now) {
    const bool known_opening = char_count(opened_at) >= 16;
    // Untouched: the moment the dialog showed, on that moment's own date.
    if (known_opening && time_text == shown_time) return EntryTime{first_chars(opened_at, 16) + ":00", false};

    const std::optional<std::string> in_at = parse_hhmm(first_chars(now, 10), time_text);
    if (!in_at) return refuse(kEntryTimeFormText);
    // Both stamps share one fixed format, so comparing them as strings orders them by time. For
    // example, typed 1340 with now at 13:20 is refused.
    if (*in_at > now)
        return refuse("입차 시각 " + char_slice(*in_at, 11, 16) + "은 지금보다 뒤예요 — 이미 지난 시각만 넣을 수 있어요");
    // The time counts as typed only when the opening was known; otherwise it is left unset.
    return EntryTime{*in_at, known_opening ? std::optional<bool>(true) : std::nullopt};
}

}  // namespace pomi
