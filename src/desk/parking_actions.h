#pragma once
// The actions that start a car's road: the keypad number, looking a number up,
// opening a car or a record, and saving a new entry.
#include <cstdint>
#include <optional>
#include <string>

#include "app/action.h"
#include "app/dialog.h"

namespace pomi {

class App;

// Keeps the last four characters typed: a fifth drops the oldest.
void apply_digit(App& app, char digit);
// Drops the last character; nothing when the number is empty.
void apply_backspace(App& app);
// Empties the number and resets its hint.
void apply_clear(App& app);
// Looks the four typed digits up among the parked cars: none opens the
// new-entry dialog, one the exit dialog, several the pick-a-car dialog.
void apply_confirm(App& app);
// A parked car opens its exit dialog, any other its record history.
void apply_open_car(App& app, std::int64_t park_id);
// The exit dialog of a settled car (settle again) or of a handed-over car
// (the security office's ledger correction).
void apply_open_resettle(App& app, std::int64_t park_id);
void apply_open_correction(App& app, std::int64_t park_id);
// Checks and saves a new entry; queues its ticket when `print_ticket` is "1".
// A refused entry (its store gone, its time or plate wrong) shows why and
// reopens the dialog with what was chosen; a store that is gone is chosen again.
void apply_save_entry(App& app, const Action::SaveEntry& entry);

inline constexpr const char* kEntryStoreMissing = "고른 매장을 찾지 못했어요 — 매장을 다시 골라 주세요";

// Opens the new-entry dialog for a typed number (replacing any dialog),
// with the entry time now and today's finished records of that number.
void open_entry_dialog(App& app, std::string number);
// The new-entry dialog again after a refused save, holding what the save carried.
void reopen_entry_dialog(App& app, const Action::SaveEntry& entry, std::optional<std::int64_t> store);
// Opens the exit dialog for one car in one of its three modes.
void open_exit_dialog(App& app, Park park, ExitMode mode);

}  // namespace pomi
