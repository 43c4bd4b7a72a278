#pragma once
// The entry time a new-entry dialog stands for: the instant it opened while
// its time field still shows what it was filled with, else the typed time of
// today, which may not lie ahead of now.
#include <optional>
#include <string>
#include <string_view>

#include "core/src/result.h"

namespace pomi {

inline constexpr const char* kEntryTimeFormText = "입차 시각은 숫자 4개(예 1340)";

struct EntryTime {
    std::string in_at;          // "YYYY-MM-DD HH:MM:00"
    std::optional<bool> typed;  // whether a time was typed; nothing when the dialog did not say
};

// `opened_at` is the stamp "YYYY-MM-DD HH:MM:SS" of the moment the dialog
// filled its time field with `shown_time`; empty when unknown (the time then
// counts as typed, and whether it was is left to the store). `now` is the
// stamp of the save.
Result<EntryTime> entry_time(std::string_view time_text, std::string_view shown_time, std::string_view opened_at,
                             std::string_view now);

}  // namespace pomi
