/*
 * Ends a record change: clears the keypad, rereads the cached lists, then shows `message`.
 */
#include "app/record_change.h"

#include <utility>

#include "app/app.h"

namespace pomi {

void finish_record_change(App& app, std::string message) {
    app.keypad.number.clear();
    app.keypad.hint = kKeypadHint;
    app.refresh_lists();
    app.show_info(std::move(message));
}

}  // namespace pomi
