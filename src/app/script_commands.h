#pragma once
// Carrying out one step of the test script.
#include <string_view>

namespace pomi {

class App;
struct FrameContext;

// Runs one step ("command" or "command:argument") inside the current frame: a
// key or typed text goes through the input layer, window commands go to the
// runner, actions join the queue. The shell's own commands come first, then
// those the features registered. Unknown commands and empty steps do nothing;
// no step shows an error of its own.
void run_script_step(App& app, FrameContext& frame, std::string_view step);

// Whether the state a "waitfor:<state>" step waits for is reached: the shell's
// "dialog" (a dialog is open and takes keys), "toast" (one shown since the
// step), "updatechecked" (an update check answered), "idle" (every print,
// backup, login, update check and purge done, its toast shown), or one a feature registered
// (the administration's "admin" and "master": the session unlocked, the master's).
// An unknown state never holds: the step that names one ends the script.
bool script_state_reached(const App& app, std::string_view state);
// Whether `state` is one of those.
bool script_state_known(const App& app, std::string_view state);

}  // namespace pomi
