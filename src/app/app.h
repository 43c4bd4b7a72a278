#pragma once
// The whole state of the running program: one value owned by the GUI thread,
// built once when the window is ready and dropped when it closes. Fields are
// grouped by role in plain structs; the window, screens and dialogs read and
// change them directly.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/action.h"
#include "app/background.h"
#include "app/channel.h"
#include "app/dialog.h"
#include "app/frame_context.h"
#include "app/input.h"
#include "app/panel_hooks.h"
#include "app/time_input.h"
#include "app/ui_enums.h"
#include "app/worker.h"
#include "core/src/fee.h"
#include "core/src/result.h"
#include "online/online_types.h"
#include "printout/print_line.h"
#include "printout/printer_target.h"
#include "printout/shop_texts.h"
#include "store/store.h"

namespace pomi {

class App;

// A monotonic instant: clock::mono_millis().
using Instant = std::int64_t;

inline constexpr const char* kKeypadHint = "끝 4자리 → 확인(Enter)";
inline constexpr const char* kKeypadHintShort = "4자리를 다 치고 확인을 누르세요";
inline constexpr const char* kUpdateStatusNever = "아직 확인 안 함";
inline constexpr const char* kUpdateStatusChecking = "확인하는 중…";

// The one transient message of the window; a new one replaces the old one.
struct Toast {
    std::string text;
    Instant shown_at = 0;
    bool is_error = false;
};

// The closing screen's data for one period; loaded and drawn by the panels.
struct PeriodReport;

struct KeypadState {
    std::string number;  // at most four characters
    std::string hint = kKeypadHint;
};

// Reloaded together by App::refresh_lists.
struct Lists {
    std::vector<StoreRow> stores;        // active, by sort then id
    std::vector<Location> locations;     // active
    std::vector<std::string> full_reasons;
    std::vector<Park> parked;            // status "in", newest entry first
    std::vector<Park> handover;          // status "handover", oldest first
    std::string today;                   // business date the last refresh saw
    std::vector<StoreRow> all_stores;    // hidden stores included
    std::vector<StoreSummary> today_totals;
    std::uint64_t data_generation = 0;   // raised by every refresh
};

// The search screen's state.
struct SearchState {
    SearchFilter filter;
    std::string typed_from;
    std::string typed_to;
    std::size_t store_index = 0;   // 0 = all stores, k = k-th of Lists::all_stores
    std::size_t status_index = 0;  // 0..4
    std::vector<Park> results;
    bool results_cut = false;  // more records matched than the list holds
    bool searched = false;
};

// The correction log of the admin page, keyed "{from}|{to}|{generation}".
struct LogCache {
    std::string key;
    std::vector<AuditLogRow> rows;
};

// The closing screen's report, keyed "{from}|{to}|{generation}".
struct ReportCache {
    std::string key;
    std::shared_ptr<const PeriodReport> report;
};

// Texts and editors of the administration pages, filled at every login by
// App::reload_admin_data and otherwise holding what was typed.
struct Forms {
    std::string login_id = "admin";
    std::string login_password;
    std::optional<std::int64_t> edit_store_id;
    FeePolicy edit_policy{.name = {}, .base_min = 60, .base_fee = 0, .unit_min = 10,
                          .unit_fee = 0, .grace_min = 3, .free_min = 0, .base_always = false,
                          .discounts = {}};
    std::uint32_t edit_color = 0x2563C9;
    std::string test_minutes = "64";
    std::vector<LocationRow> location_rows;
    std::vector<std::string> reason_rows;
    std::string keep_days_text;
    std::string backup_dir2_text;
    std::string port_text;
    std::string baud_text;
    std::string head_text;
    std::string foot_text;
    bool print_ticket = false;
    std::string new_password;
    std::string new_password_again;
    std::string master_current_password;
    std::string log_from;  // correction-log period, today at start
    std::string log_to;
    std::optional<LogCache> log_cache;
    std::string new_account;
    std::string purge_from;
    std::string purge_to;
    std::string purge_word;
    bool purge_include_parked = false;
};

struct Session {
    bool admin = false;   // administration unlocked
    bool master = false;  // logged in as master
    bool must_change = false;
    std::string user;
    AdminTab admin_tab = AdminTab::StoresFees;
    Instant admin_activity = 0;           // last input on the admin screen
    std::optional<Instant> master_since;  // the master login
};

struct Threads {
    Sender<WorkerJob> job_sender;
    Receiver<WorkerMessage> message_receiver;
    std::optional<Receiver<LoginResult>> login_receiver;         // while a login runs
    std::optional<Receiver<UpdateCheckResult>> update_receiver;  // while a check runs
};

struct UpdateState {
    std::string update_status = kUpdateStatusNever;
    std::optional<UpdateOffer> update_offer;
    std::optional<Instant> last_update_check;
};

struct Ui {
    Screen screen = Screen::Home;
    std::optional<Dialog> dialog;
    std::optional<Toast> toast;
    std::optional<std::string> banner;
    int theme = 0;                   // index into the palette table
    std::int64_t home_filter = 0;    // 0 all cars, a store id, -1 cars of earlier days
    std::chrono::year_month_day closing_date{};
    ClosingPeriod closing_period = ClosingPeriod::Day;
    std::optional<ReportCache> report_cache;
    std::uint64_t frames_drawn = 0;
};

struct Timers {
    Instant started_at = 0;
    Instant last_refresh = 0;
};

struct Script {
    std::vector<std::string> steps;
    std::uint32_t wait = 20;  // frames still to wait before the next step
    std::optional<std::string> pending_shot;
};

// Where the shell calls into screens of higher layers; main wires them.
struct ScreenHooks {
    // The record-history dialog of a park id, or nothing when there is no such record.
    std::function<std::optional<Dialog>(App&, std::int64_t park_id)> open_record_detail;
    // Runs the search screen's search with its typed fields.
    std::function<void(App&)> run_search;
    // The modal dialog layer: draws the open dialog over the panels.
    std::function<void(App&)> draw_dialog;
    // Pieces the window panels draw.
    PanelHooks panels;
};

// What App::create needs besides the store: how threads start and the slow
// work they do. Main wires the real ones; tests use fakes.
struct AppServices {
    ThreadStarter start_thread;
    WorkerServices worker;
    MasterLoginFn master_login;
    UpdateCheckFn check_for_update;
};

class App {
public:
    // Builds the state around the opened store: starts the worker thread
    // "pomi-work", reads the test script, checks the PC clock against the
    // audit trail and loads the lists (the first refresh purges and queues the
    // daily backup). Fails only when the worker thread cannot be started, with
    // "작업 스레드: {system error}".
    static Result<App> create(Store store, AppServices services);

    App(App&&) noexcept = default;
    App& operator=(App&&) noexcept = default;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Store store;
    KeypadState keypad;
    std::vector<Action> actions;
    Lists lists;
    SearchState search;
    Forms forms;
    Session session;
    Threads threads;
    UpdateState update_state;
    Ui ui;
    Timers timers;
    Script script;
    InputLayer input;  // this frame's keyboard input
    ScreenHooks hooks;
    AppServices services;

    // ---- frames ----
    // One frame of the window, in the fixed order of the per-frame update.
    void update(FrameContext& frame);

    // ---- actions and dialogs ----
    // Carries out every queued action in the order pushed; the last step of a
    // frame. Actions pushed meanwhile wait for the next call.
    void apply_actions();
    // Opens the new-entry dialog for a typed number (replacing any dialog),
    // with the entry time now and today's finished records of that number.
    void open_entry_dialog(std::string number);
    // Opens the exit dialog for one car in one of its three modes.
    void open_exit_dialog(Park park, ExitMode mode);

    // ---- toasts ----
    void show_info(std::string text);
    void show_error(std::string text);

    // ---- cached lists and forms ----
    // Reloads every list; a new business date first purges old records and
    // queues the quiet daily backup.
    void refresh_lists();
    // Fills the administration forms from the store and the settings.
    void reload_admin_data();
    // Loads a store into the fee-policy editor, or the new-store defaults.
    void edit_store(std::optional<StoreRow> row);
    // The shop header and footer for printouts, read anew for every printout.
    ShopTexts shop_texts();
    // The active store from the cached list, else from the database (hidden too).
    std::optional<StoreRow> store_by_id(std::int64_t id);
    // The colour a store is shown in with the current theme; weak_text when
    // there is no such store.
    ImU32 store_color(std::int64_t id);

    // ---- worker ----
    // Queues a backup with the second folder saved last; never blocks.
    void request_backup(bool timestamped, bool quiet);
    // The printer address from the settings, read anew for every job.
    PrinterTarget printer_target();
    // Renders the printout and queues it for the printer with the texts shown
    // afterwards; never blocks. A job the worker can no longer take is dropped.
    void queue_print(const Printout& printout, std::optional<std::string> success,
                     std::string failure_prefix);
    // The same for an entry ticket, whose failure says the entry itself was saved.
    void queue_ticket_print(const Printout& printout, std::string success);

    // ---- one-answer threads ----
    // Starts the master login unless one runs.
    void start_master_login(std::string password);
    // Starts an update check unless one runs; stamps the check and the status line.
    void start_update_check();
    // The login or check answer when it has arrived (the receiver is then
    // dropped); a thread that ended silently answers with a failure.
    std::optional<LoginResult> take_login_answer();
    std::optional<UpdateCheckResult> take_update_answer();
    // Every worker answer waiting, in arrival order.
    std::vector<WorkerMessage> take_worker_messages();

private:
    App(Store store, AppServices services);
};

// The free form used by the update page, the timer and the test script.
inline void start_update_check(App& app) { app.start_update_check(); }

}  // namespace pomi
