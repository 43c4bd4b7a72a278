#pragma once
// The whole state of the running program: one value owned by the GUI thread,
// built once when the window is ready and dropped when it closes. The shell's
// fields are grouped by role in plain structs; each feature keeps one state
// value of its own type in `feature<T>()`, and reaches the shell's panels,
// dialogs, actions and script through the Registry it filled at start.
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
#include "app/feature_slots.h"
#include "app/purge_thread.h"
#include "app/registry.h"
#include "app/screen.h"
#include "app/worker.h"
#include "core/src/result.h"
#include "online/online_types.h"
#include "printout/print_line.h"
#include "printout/printer_target.h"
#include "printout/shop_texts.h"
#include "store/store.h"
#include "ui/frame_context.h"
#include "ui/input.h"
#include "ui/toast.h"
#include "ui/wrapped_text.h"

namespace pomi {

class App;

inline constexpr const char* kUpdateStatusNever = "아직 확인 안 함";
inline constexpr const char* kUpdateStatusChecking = "확인하는 중…";
// Said when a print or backup cannot be queued because the worker has stopped.
// How many older toasts may show under the newest one.
inline constexpr std::size_t kMaxEarlierToasts = 3;
inline constexpr const char* kWorkerGoneText = "작업 스레드가 멈췄어요(프로그램을 다시 켜 주세요)";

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

// Work the program does on its own between frames.
struct Upkeep {
    // A new business date asks for the retention purge; it starts from the
    // second frame on (app/purge_thread.h) and the quiet daily backup
    // follows it.
    bool purge_pending = false;
    // The database's stamp when the lists were last read: the 30-second
    // refresh reads nothing while it stays the same (and the date too).
    std::optional<DataStamp> lists_stamp;
    // The stamp read by the last refresh (or when the purge's own connection
    // finished); App::data_stamp gives it with the own connection's changes as
    // they are now.
    std::optional<DataStamp> frame_stamp;
    // The screen of the last frame: when another is shown, the memory the
    // left one's data took (freed by its feature's step) goes back to the system.
    Screen shown_screen = Screen::Home;
};

struct Threads {
    Sender<WorkerJob> job_sender;
    Receiver<WorkerMessage> message_receiver;
    std::optional<Receiver<LoginResult>> login_receiver;         // while a login runs
    std::optional<Receiver<UpdateCheckResult>> update_receiver;  // while a check runs
    std::optional<PurgeRun> purge;                               // while the retention purge runs
};

struct UpdateState {
    std::string update_status = kUpdateStatusNever;
    std::optional<UpdateOffer> update_offer;
    std::optional<Instant> last_update_check;
};

struct Ui {
    Screen screen = Screen::Home;
    std::optional<Dialog> dialog;
    // The kind of dialog the modal layer kept open after the last frame, and
    // when the dialog it shows was first drawn.
    std::optional<std::size_t> dialog_kind_kept;
    Instant dialog_shown_at = 0;
    // The open dialog was drawn to be seen (not only measured) in the last
    // frame; from when that frame was on the screen, or none yet.
    bool dialog_drawn = false;
    std::optional<Instant> dialog_on_screen_at;
    // When the open dialog last ignored a key typed before it could be seen.
    std::optional<Instant> keys_refused_at;
    // Keys came after the Enter that confirmed the keypad, in that Enter's
    // frame: typed ahead of the dialog it opens, which says so when it shows.
    bool keys_typed_ahead = false;
    // The newest toast, and below it the older ones still showing, oldest first.
    std::optional<Toast> toast;
    std::vector<Toast> earlier_toasts;
    // The toast strip takes its room at the bottom of the screen: while a
    // toast stands, and after the last one goes until giving the room back
    // moves no list scrolled near its end.
    bool toast_strip_kept = false;
    // What the program itself has to say under the top bar (the records made
    // new beside copies, the clock gone back), until closed.
    std::optional<std::string> banner;
    // What an earlier copy left to say (app/left_notice.h), beside the
    // banner, until closed.
    std::optional<WrappedText> notice;
    int theme = 0;                   // index into the palette table
    std::uint64_t updates_run = 0;   // App::update calls so far (drawing skips unchanged frames)
    bool close_requested = false;    // the window closes at the end of this frame
};

struct Timers {
    Instant started_at = 0;
    Instant last_refresh = 0;
};

struct Script {
    std::vector<std::string> steps;
    std::uint32_t wait = 20;  // frames still to wait before the next step
    std::optional<std::string> pending_shot;
    Instant paused_until = 0;  // a `pause` step: no step before this time
    std::string waiting_for;   // a `waitfor` step: no step before this state
    Instant waiting_since = 0;
    // A test script was given: when a dialog came on screen and each key it
    // got are printed, for the end-to-end tests to judge by.
    bool says_keys = false;
};

// Changes the master password on the server (blocking); installs a waiting
// update over the running program and starts it.
using MasterPasswordFn = std::function<Status(const std::string& old_password, const std::string& new_password)>;
using ApplyUpdateFn = std::function<Status(const UpdateOffer& offer)>;

// What App::create needs besides the store: how threads start and the slow
// work they do. Main wires the real ones (app/online_services.h for the
// online ones); tests use fakes.
struct AppServices {
    ThreadStarter start_thread;
    WorkerServices worker;
    MasterLoginFn master_login;
    UpdateCheckFn check_for_update;
    MasterPasswordFn change_master_password;
    ApplyUpdateFn apply_update;
    // Wakes the frame loop from any thread (a thread's answer is waiting); may be empty.
    std::function<void()> wake_frames;
};

// Whether the shell itself carries out this kind of action (the theme,
// applying an update); every other kind goes to its feature's handler.
bool handled_by_shell(std::size_t action_kind);
// The error toast of an action whose kind has no handler.
std::string unhandled_action_text(std::size_t action_kind);

// How a printout's failure names its car, so that the attendant knows which
// car lacks its ticket or receipt: its four digits and ticket, "3377(티켓 12)".
std::string printed_car(const Park& car);

class App {
public:
    // Builds the state around the opened store: starts the worker thread
    // "pomi-work", reads the test script, checks the PC clock against the
    // audit trail and loads the lists (the retention purge and the daily
    // backup are left to the frames that follow). The features' start steps run just before that first
    // refresh. Fails only when the worker thread cannot be started, with
    // "작업 스레드: {system error}".
    static Result<App> create(Store store, AppServices services, Registry registry = {});

    App(App&&) noexcept = default;
    App& operator=(App&&) noexcept = default;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Store store;
    std::vector<Action> actions;
    Lists lists;
    Threads threads;
    UpdateState update_state;
    Ui ui;
    Timers timers;
    Upkeep upkeep;
    Script script;
    InputLayer input;  // this frame's keyboard input
    AppServices services;
    Registry registry;  // the features' panels, screens, dialogs, actions and steps

    // The state value of one feature, made on first use.
    template <class T>
    T& feature() { return features_.get<T>(); }
    template <class T>
    const T& feature() const { return features_.get<T>(); }

    // ---- frames ----
    // One frame of the window, in the fixed order of the per-frame update:
    // update_and_draw, then apply_actions.
    void update(FrameContext& frame);
    // Everything of a frame but its last step: timers, thread answers, the
    // features' update steps, keys, drawing.
    void update_and_draw(FrameContext& frame);

    // ---- actions and dialogs ----
    // Carries out every queued action in the order pushed, each by the
    // handler registered for its kind; the last step of a frame. Actions
    // pushed meanwhile wait for the next call.
    void apply_actions();

    // ---- toasts ----
    void show_info(std::string text);
    void show_error(std::string text);
    // Shows the toast on top of those still showing, each for its own time,
    // so a message nobody has read yet is never replaced; its text is cut by
    // toast_bounded. The same message again only starts its time anew.
    void show_toast(Toast toast);

    // ---- cached lists ----
    // Reloads every list; a new business date also starts the retention purge
    // (see purge_step). The features' refresh steps follow.
    void refresh_lists();
    // Reads the store's data stamp (PRAGMA data_version) again: after another
    // connection of this program (the purge) wrote.
    void read_frame_stamp();
    // The data stamp: other connections' commits as read by the last refresh
    // (every 30 seconds) or read_frame_stamp, this connection's changes as
    // they are now. Nothing when the read failed.
    std::optional<DataStamp> data_stamp();
    // The periodic refresh: reloads the lists only when the business date
    // changed or the database may have changed since they were read. Its read
    // of the data stamp is the one data_stamp gives from then on.
    void refresh_if_changed();
    // Starts the retention purge a new business date asked for, unless one
    // runs, and takes its answer: the quiet daily backup is queued then. True
    // while a purge is wanted or running.
    bool purge_step();
    // The shop header and footer for printouts, read anew for every printout.
    ShopTexts shop_texts();
    // A store, hidden ones included, from the lists the refresh loaded; drawing
    // uses this and never reads the database.
    std::optional<StoreRow> listed_store(std::int64_t id) const;
    // For handlers: the active store from the cached list, else from the
    // database (hidden too).
    std::optional<StoreRow> store_by_id(std::int64_t id);
    // The colour a store is shown in with the current theme; weak_text when
    // the lists hold no such store.
    ImU32 store_color(std::int64_t id) const;

    // ---- worker ----
    // Queues a backup with the second folder saved last; never blocks. When
    // the worker can take no more jobs, an error toast says so.
    void request_backup(bool timestamped, bool quiet);
    // The printer address from the settings, read anew for every job.
    PrinterTarget printer_target();
    // Renders the printout and queues it for the printer with the texts shown
    // afterwards; never blocks. A job the worker can no longer take becomes
    // an error toast: the failure prefix and kWorkerGoneText.
    void queue_print(const Printout& printout, std::optional<std::string> success,
                     std::string failure_prefix);
    // The same for the entry ticket of `car`, whose failure names the car and
    // says the entry itself was saved.
    void queue_ticket_print(const Park& car, const Printout& printout, std::string success);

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
    App(Store store, AppServices services, Registry registry);

    FeatureSlots features_;
};

// The free form used by the update page, the timer and the test script.
inline void start_update_check(App& app) { app.start_update_check(); }

}  // namespace pomi
