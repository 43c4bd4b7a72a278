#pragma once
// User requests queued while a frame is drawn and carried out at its end, in
// the order pushed; and the corrections a reason dialog confirms.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/screen.h"
#include "core/src/calendar.h"

namespace pomi {

// Which correction a reason dialog confirms, with the car concerned.
struct ReasonKind {
    // The entry is cancelled.
    struct VoidEntry {
        std::int64_t park_id = 0;
        bool operator==(const VoidEntry&) const = default;
    };
    // An exit or a cancel is undone.
    struct BackToParked {
        std::int64_t park_id = 0;
        bool operator==(const BackToParked&) const = default;
    };
    // The entry time is changed to `new_time` (HHMM as typed in the dialog).
    struct FixEntryTime {
        std::string new_time;
        std::int64_t park_id = 0;
        bool operator==(const FixEntryTime&) const = default;
    };
    // The car is moved to another store.
    struct ChangeStore {
        std::int64_t park_id = 0;
        std::int64_t store_id = 0;
        bool operator==(const ChangeStore&) const = default;
    };

    using Variant = std::variant<VoidEntry, BackToParked, FixEntryTime, ChangeStore>;
    Variant value;

    template <class T>
        requires std::is_constructible_v<Variant, T&&>
    ReasonKind(T&& kind) : value(std::forward<T>(kind)) {}

    template <class T>
    const T* get() const { return std::get_if<T>(&value); }
    template <class T>
    T* get() { return std::get_if<T>(&value); }
    // The car the correction is about.
    std::int64_t park_id() const;

    bool operator==(const ReasonKind&) const = default;
};

struct Action {
    struct Confirm {
        bool operator==(const Confirm&) const = default;
    };
    struct Digit {
        char digit = '0';
        bool operator==(const Digit&) const = default;
    };
    struct Backspace {
        bool operator==(const Backspace&) const = default;
    };
    struct Clear {
        bool operator==(const Clear&) const = default;
    };
    struct OpenCar {
        std::int64_t park_id = 0;
        bool operator==(const OpenCar&) const = default;
    };
    struct OpenRecord {
        std::int64_t park_id = 0;
        bool operator==(const OpenRecord&) const = default;
    };
    struct SaveEntry {
        std::string number;
        std::string location;  // a location's short name, or empty
        std::string plate;     // as typed, may be empty
        std::string time_text; // as typed
        std::int64_t store_id = 0;
        std::string opened_at;   // when the dialog filled its time field; empty: unknown
        std::string shown_time;  // what it filled it with

        bool operator==(const SaveEntry&) const = default;
    };
    struct SettleExit {
        bool print_receipt = false;
        bool operator==(const SettleExit&) const = default;
    };
    struct AskStoreChange {
        bool operator==(const AskStoreChange&) const = default;
    };
    struct SetLocation {
        std::string short_name;  // empty: no location
        std::int64_t park_id = 0;
        bool operator==(const SetLocation&) const = default;
    };
    struct OpenReason {
        std::string title;
        std::vector<std::string> reasons;
        ReasonKind kind;
        bool operator==(const OpenReason&) const = default;
    };
    // `kind` is empty only while the reason dialog's own confirm button has
    // queued it; the modal layer fills in the open dialog's kind before the
    // queue is carried out.
    struct ConfirmReason {
        std::string reason;
        std::optional<ReasonKind> kind;
        bool operator==(const ConfirmReason&) const = default;
    };
    struct ReprintReceipt {
        std::int64_t park_id = 0;
        bool operator==(const ReprintReceipt&) const = default;
    };
    struct OpenResettle {
        std::int64_t park_id = 0;
        bool operator==(const OpenResettle&) const = default;
    };
    struct OpenCorrection {
        std::int64_t park_id = 0;
        bool operator==(const OpenCorrection&) const = default;
    };
    struct CloseDay {
        std::string date;  // business date "YYYY-MM-DD"
        bool operator==(const CloseDay&) const = default;
    };
    struct PrintDaySummary {
        std::string date;
        bool operator==(const PrintDaySummary&) const = default;
    };
    struct PrintParkList {
        std::string date;
        bool operator==(const PrintParkList&) const = default;
    };
    struct PrintPeriodSummary {
        bool operator==(const PrintPeriodSummary&) const = default;
    };
    struct ExportCsv {
        std::string tag;  // "search", "day" or "period"
        bool operator==(const ExportCsv&) const = default;
    };
    struct SetTheme {
        int theme = 0;  // 0, 1 or 2
        bool operator==(const SetTheme&) const = default;
    };
    struct OpenEntryDialog {
        std::string number;
        bool operator==(const OpenEntryDialog&) const = default;
    };
    struct ApplyUpdate {
        bool operator==(const ApplyUpdate&) const = default;
    };
    struct ShowScreen {
        Screen screen = Screen::Home;
        bool operator==(const ShowScreen&) const = default;
    };
    struct DismissBanner {
        bool operator==(const DismissBanner&) const = default;
    };
    // Closes the notice an earlier copy left (app/left_notice.h).
    struct DismissNotice {
        bool operator==(const DismissNotice&) const = default;
    };
    // The home screen's list: 0 all cars, a store id, -1 cars of earlier days.
    struct SetHomeFilter {
        std::int64_t filter = 0;
        bool operator==(const SetHomeFilter&) const = default;
    };
    // The list of cars waiting for the security office.
    struct OpenHandoverList {
        bool operator==(const OpenHandoverList&) const = default;
    };
    // The closing screen's period: the kind and a day inside it.
    struct ShowClosing {
        ClosingPeriod period = ClosingPeriod::Day;
        std::chrono::year_month_day date{};
        bool operator==(const ShowClosing&) const = default;
    };
    // The confirmation of one business day's closing.
    struct AskCloseDay {
        std::string date;  // business date "YYYY-MM-DD"
        bool operator==(const AskCloseDay&) const = default;
    };
    // The search with the filters as typed; a quick range's period, when
    // given, goes into the period fields first.
    struct Search {
        std::string from;
        std::string to;
        bool operator==(const Search&) const = default;
    };
    // A button of the administration screen. `index` names the tab, the row
    // or the store, and `name` the account, where the command needs one.
    struct AdminCommand {
        enum class Op : std::uint8_t {
            LogIn, ChooseTab, Lock,
            EditStore, NewStore, AddDiscountKind, RemoveDiscountKind, SaveStore, ToggleStoreShown,
            AddLocation, RemoveLocation, SaveLocations, AddReason, RemoveReason, SaveReasons,
            SaveBackup, BackupNow, SavePrinter, TestPrint,
            ChangeOwnPassword, ChangeMasterPassword, ResetPassword, DeleteAccount, AddAccount,
            SaveRetention, DeletePeriod, WipeTestData, CheckUpdate,
        };
        Op op = Op::LogIn;
        std::int64_t index = 0;
        std::string name;
        bool operator==(const AdminCommand&) const = default;
    };

    // The order is the variant's number.
    using Variant =
        std::variant<Confirm, Digit, Backspace, Clear, OpenCar, OpenRecord, SaveEntry, SettleExit,
                     AskStoreChange, SetLocation, OpenReason, ConfirmReason, ReprintReceipt,
                     OpenResettle, OpenCorrection, CloseDay, PrintDaySummary, PrintParkList,
                     PrintPeriodSummary, ExportCsv, SetTheme, OpenEntryDialog, ApplyUpdate,
                     ShowScreen, DismissBanner, DismissNotice, SetHomeFilter, OpenHandoverList, ShowClosing, AskCloseDay,
                     Search, AdminCommand>;
    Variant value;

    template <class T>
        requires std::is_constructible_v<Variant, T&&>
    Action(T&& action) : value(std::forward<T>(action)) {}

    // The variant's number, 0 (Confirm) to 31 (AdminCommand).
    std::size_t kind() const { return value.index(); }
    template <class T>
    const T* get() const { return std::get_if<T>(&value); }
    template <class T>
    T* get() { return std::get_if<T>(&value); }

    bool operator==(const Action&) const = default;
};

static_assert(std::variant_size_v<Action::Variant> == 32);
static_assert(std::variant_size_v<ReasonKind::Variant> == 4);

// Helper for std::visit over the variants: overloaded{[](const A&){}, ...}.
template <class... F>
struct overloaded : F... {
    using F::operator()...;
};
template <class... F>
overloaded(F...) -> overloaded<F...>;

}  // namespace pomi
