#pragma once
// The dispatcher's actions that settle a car and correct a record: the exit
// dialog's confirm buttons, its store and location changes, and the
// corrections confirmed in the reason dialog. Each runs on the GUI thread
// inside App::apply_actions.
#include <cstdint>
#include <string>

#include "app/action.h"
#include "app/dialog.h"

namespace pomi {

class App;

// Texts of the reason dialogs the exit dialog opens.
inline constexpr const char* kStoreChangeTitle = "매장 변경 — 사유";
inline constexpr const char* kStoreChangeReasons[] = {"처음에 잘못 고름", "손님이 매장을 옮김"};

// A full discount given for a reason is the applied discount "전액 할인({reason})".
inline constexpr const char* kFullDiscountName = "전액 할인";
std::string full_discount_entry_name(const std::string& reason);

// Shown when the store that prices a settlement no longer exists.
inline constexpr const char* kFeeStoreMissing = "요금 매장을 찾지 못했어요 — 매장을 다시 골라 주세요";

// The word a settlement writes into the audit trail and its message:
// "출차", "다시 정산", "마감 보정".
std::string settle_word(ExitMode mode);

// Action::SettleExit. Takes the exit dialog out of its slot and saves the
// settlement with Store::settle_exit. The dialog goes back unchanged when the
// exit time does not read, when the fee store cannot be found (with an error
// toast) or when the save fails (with the store's error text); after a save it
// stays closed, the finishing steps run and, when asked, the receipt of the
// record as read back is queued for the printer. Another open dialog is closed.
void settle_exit(App& app, bool print_receipt);

// Action::AskStoreChange: with an exit dialog open, queues the reason dialog
// that moves its car to the dialog's fee store; the exit dialog stays open.
void ask_store_change(App& app);

// Action::SetLocation: stores the location (empty = none), reloads the lists
// and shows the re-read car in an open exit dialog, whose location chooser closes.
void set_location(App& app, const std::string& short_name, std::int64_t park_id);

// Action::OpenReason: replaces any open dialog with the reason dialog; a
// time fix starts from the car's entry time as HHMM.
void open_reason(App& app, const Action::OpenReason& request);

// Action::ConfirmReason: applies the correction its kind names, with the reason.
// Only a completed kind does anything.
void confirm_reason(App& app, const Action::ConfirmReason& confirmed);

}  // namespace pomi
