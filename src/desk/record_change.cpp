/*
 * Ends a saved record change by clearing the keypad, reloading the app's lists and then showing
 * the message.
 */
#include "desk/record_change.h"

#include <utility>

#include "app/app.h"
#include "desk/desk_state.h"

namespace pomi {

void finish_record_change(App& app, std::string message) {
    KeypadState& keypad = desk_state(app).keypad;
    keypad.number.clear();
    keypad.hint = kKeypadHint;
    app.refresh_lists();
    app.show_info(std::move(message));
}

}  // namespace pomi
