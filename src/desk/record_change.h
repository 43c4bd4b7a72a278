#pragma once
// The steps that end every successful change of a car's record made from the
// desk (an entry, a settlement, a correction with its reason).
#include <string>

namespace pomi {

class App;

// Empties the keypad number, resets its hint, reloads the cached lists and
// shows `message` as an information toast, in this order.
void finish_record_change(App& app, std::string message);

}  // namespace pomi
