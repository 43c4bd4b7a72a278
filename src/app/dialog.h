#pragma once
// The one modal dialog that may be open, with the content each kind edits
// while it is drawn.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/action.h"
#include "core/src/fee.h"
#include "store/audit.h"
#include "store/park.h"

namespace pomi {

// Which kind of settlement the exit dialog makes.
enum class ExitMode : std::uint8_t {
    Exit = 0,        // a parked car leaves
    Resettle = 1,    // a settled car is settled again
    Correction = 2,  // the security office's ledger amount for a handed-over car
};

struct NewEntryDialog {
    std::optional<std::int64_t> store;  // chosen store id; none at open
    std::string number;
    std::string location;  // short name; empty = none
    std::string plate;
    std::string time_text;  // HHMM as typed
    std::vector<Park> today_records;
    // When the time field was filled ("YYYY-MM-DD HH:MM:SS") and with what:
    // while it still shows that, the entry is that instant.
    std::string opened_at;
    std::string shown_time;
};

struct PickCarDialog {
    std::string number;
    std::vector<Park> cars;  // oldest entry first
};

struct ExitDialog {
    Park park;
    std::vector<AppliedDiscount> discounts;
    std::string exit_time_text;
    std::string settle_reason;
    std::string full_reason;
    std::string minutes_text;
    std::string ledger_amount_text;
    std::string notice;
    std::int64_t fee_store_id = 0;
    bool follow_clock = false;
    bool full_applied = false;
    bool more_open = false;
    bool location_open = false;
    ExitMode mode = ExitMode::Exit;
};

struct RecordDetailDialog {
    Park park;
    std::vector<ParkHistoryRow> history;
};

struct ReasonDialog {
    std::string title;
    std::vector<std::string> reasons;
    std::string reason_text;
    std::string time_text;  // the new entry time for FixEntryTime
    ReasonKind kind;
};

struct CloseDayDialog {
    std::string date;  // the business date to close
};

struct HandoverDialog {};

using Dialog = std::variant<NewEntryDialog, PickCarDialog, ExitDialog, RecordDetailDialog,
                            ReasonDialog, CloseDayDialog, HandoverDialog>;

}  // namespace pomi
