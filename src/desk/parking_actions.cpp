// The keypad number, the lookup of a typed number, opening cars and records,
// and saving a new entry; with the dialog openers they share.
#include "desk/parking_actions.h"

#include <string>
#include <utility>

#include "app/app.h"
#include "app/record_detail.h"
#include "app/settings_read.h"
#include "app/time_input.h"
#include "core/src/clock.h"
#include "core/src/plate.h"
#include "core/src/text.h"
#include "core/src/typed_limits.h"
#include "desk/desk_state.h"
#include "desk/entry_time.h"
#include "desk/record_change.h"
#include "printout/car_layouts.h"

namespace pomi {
namespace {

// "HHMM" of a stamp "YYYY-MM-DD HH:MM:SS"; empty when it is shorter than 16 characters.
std::string stamp_hhmm(std::string_view stamp) {
    // char_count and char_slice count characters: characters 11 to 15 of "YYYY-MM-DD 09:30:00" are
    // "09:30", which becomes "0930".
    if (char_count(stamp) < 16) return {};
    std::string hhmm = char_slice(stamp, 11, 16);
    std::erase(hhmm, ':');
    return hhmm;
}

// The wall clock's local hour and minute as "HHMM". It is the default exit time when no stored one
// applies.
std::string local_hhmm() { return format_local(clock::wall_seconds(), "%H%M"); }

}  // namespace

void apply_digit(App& app, char digit) {
    std::string& number = desk_state(app).keypad.number;
    // At most four characters are kept: "1234" followed by '5' becomes "2345".
    if (number.size() >= 4) number.erase(0, 1);
    number.push_back(digit);
}

void apply_backspace(App& app) {
    std::string& number = desk_state(app).keypad.number;
    if (!number.empty()) number.pop_back();
}

void apply_clear(App& app) {
    KeypadState& keypad = desk_state(app).keypad;
    keypad.number.clear();
    keypad.hint = kKeypadHint;
}

void apply_confirm(App& app) {
    KeypadState& keypad = desk_state(app).keypad;
    // Fewer than four characters only changes the hint, and nothing is looked up.
    if (keypad.number.size() < 4) {
        keypad.hint = kKeypadHintShort;
        return;
    }
    const std::string number = keypad.number;
    // A read that fails must not look like "no such car": that would offer a
    // second entry for a car that is parked.
    Result<std::vector<Park>> found = app.store.find_parked_by_last4(number);
    if (!found) {
        app.show_error(found.error().text());
        return;
    }
    std::vector<Park>& cars = *found;
    // With no match the entry dialog opens, with one the exit dialog, and with more the chooser,
    // which gets the cars in the order the store returned them.
    if (cars.empty()) {
        open_entry_dialog(app, number);
    } else if (cars.size() == 1) {
        open_exit_dialog(app, std::move(cars.front()), ExitMode::Exit);
    } else {
        app.ui.dialog = PickCarDialog{number, std::move(cars)};
    }
}

void apply_open_car(App& app, std::int64_t park_id) {
    std::optional<Park> park = app.store.park_by_id(park_id);
    // An id that no longer reads opens nothing and shows no error. The same holds for resettle and
    // correction below.
    if (!park) return;
    if (park->status == ParkStatus::In) {
        open_exit_dialog(app, std::move(*park), ExitMode::Exit);
        return;
    }
    // The open dialog is replaced also when the record cannot be read, so that nothing stale stays.
    app.ui.dialog.reset();
    app.ui.dialog = load_record_detail(app, park_id);
}

void apply_open_resettle(App& app, std::int64_t park_id) {
    if (std::optional<Park> park = app.store.park_by_id(park_id))
        open_exit_dialog(app, std::move(*park), ExitMode::Resettle);
}

void apply_open_correction(App& app, std::int64_t park_id) {
    if (std::optional<Park> park = app.store.park_by_id(park_id))
        open_exit_dialog(app, std::move(*park), ExitMode::Correction);
}

void apply_save_entry(App& app, const Action::SaveEntry& entry) {
    const std::optional<StoreRow> store = app.store_by_id(entry.store_id);
    if (!store) {
        // Hidden or removed since the dialog drew it: choose again.
        app.show_error(kEntryStoreMissing);
        // No store id is passed back, so the dialog shows no store chosen. Every later refusal
        // passes the found store's id, so that choice is kept.
        reopen_entry_dialog(app, entry, std::nullopt);
        return;
    }

    // entry_time compares the typed text with the time shown when the dialog opened, using the
    // open moment and the current moment. It yields the entry time and whether it was typed, and
    // both go to the insert.
    const Result<EntryTime> in_at = entry_time(entry.time_text, entry.shown_time, entry.opened_at, now_text());
    if (!in_at) {
        app.show_error(in_at.error().text());
        reopen_entry_dialog(app, entry, store->id);
        return;
    }

    if (const std::optional<std::string> problem = typed_text_problem("전체 번호", entry.plate, kMaxPlateChars)) {
        app.show_error(*problem);
        reopen_entry_dialog(app, entry, store->id);
        return;
    }
    // A blank plate skips this check. Otherwise its last four must equal the keypad number, so a
    // plate ending in 5678 is refused for number 1234.
    if (!trim(entry.plate).empty() && plate_last4(entry.plate) != entry.number) {
        app.show_error("전체 번호(" + entry.plate + ")의 끝 4자리가 " + entry.number + " 와 달라요");
        reopen_entry_dialog(app, entry, store->id);
        return;
    }

    Result<std::int64_t> id =
        app.store.insert_entry(entry.number, entry.plate, *store, entry.location, in_at->in_at, in_at->typed);
    if (!id) {
        // Nothing was saved: what was chosen and typed stays for another try.
        app.show_error(id.error().text());
        reopen_entry_dialog(app, entry, store->id);
        return;
    }

    // For number 1234, ticket 57 and policy name P the message is "1234 입차 · 티켓 57 · P", with " ·
    // " and the location added when one was typed.
    std::string message = entry.number + " 입차 · 티켓 " + std::to_string(*id) + " · " + store->policy.name;
    if (!entry.location.empty()) message += " · " + entry.location;
    finish_record_change(app, std::move(message));

    // With the setting absent, "0" is passed in. The car is read back by its new id so the ticket
    // shows what was stored, and a failed read queues no ticket.
    if (!print_ticket_on(app.store.setting("print_ticket", "0"))) return;
    if (std::optional<Park> park = app.store.park_by_id(*id))
        app.queue_ticket_print(*park, layout_entry_ticket(*park, app.shop_texts()),
                               "입차표 " + std::to_string(*id) + " 뽑음");
}

void open_entry_dialog(App& app, std::string number) {
    std::vector<Park> today_records = app.store.today_history(number);
    const std::string opened_at = now_text();
    // The typed field and shown_time both start as the "HHMM" of the open moment. opened_at keeps
    // the full stamp.
    const std::string shown = stamp_hhmm(opened_at);
    app.ui.dialog.reset();
    app.ui.dialog = NewEntryDialog{.store = std::nullopt,
                               .number = std::move(number),
                               .location = {},
                               .plate = {},
                               .time_text = shown,
                               .today_records = std::move(today_records),
                               .opened_at = opened_at,
                               .shown_time = shown};
}

void reopen_entry_dialog(App& app, const Action::SaveEntry& entry, std::optional<std::int64_t> store) {
    // Opening afresh re-reads today's records of the number. The fields are then overwritten with
    // what the save carried, and opened_at and shown_time are put back so entry_time sees the
    // first open again. The dialog holds a NewEntryDialog here because open_entry_dialog just
    // assigned one.
    open_entry_dialog(app, entry.number);
    NewEntryDialog& dialog = std::get<NewEntryDialog>(*app.ui.dialog);
    dialog.store = store;
    dialog.location = entry.location;
    dialog.plate = entry.plate;
    dialog.time_text = entry.time_text;
    dialog.opened_at = entry.opened_at;
    dialog.shown_time = entry.shown_time;
}

void open_exit_dialog(App& app, Park park, ExitMode mode) {
    const std::string now_hhmm = local_hhmm();
    ExitDialog dialog;
    // Exit follows the clock from now. Resettle starts from the stored exit time, or from now when
    // there is none, and from the stored discounts. Correction keeps the dialog's defaults.
    switch (mode) {
        case ExitMode::Exit:
            dialog.exit_time_text = now_hhmm;
            dialog.follow_clock = true;
            break;
        case ExitMode::Resettle:
            dialog.exit_time_text = park.out_at ? stamp_hhmm(*park.out_at) : now_hhmm;
            dialog.discounts = park.discounts;
            // Settling again starts from the stored full-discount reason.
            dialog.full_reason = park.full_reason;
            break;
        case ExitMode::Correction:
            break;
    }
    dialog.fee_store_id = park.store_id;
    dialog.mode = mode;
    // The park is moved in last, since the lines above still read its store_id, out_at, discounts
    // and full_reason.
    dialog.park = std::move(park);
    app.ui.dialog.reset();
    app.ui.dialog = std::move(dialog);
}

}  // namespace pomi
