#pragma once
// The test script: steps read from POMI_SCRIPT at start, run a few frames apart.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pomi {

struct ScriptState {
    std::deque<std::string> steps;
    std::uint32_t wait = 20;                  // frames still to wait before the next step
    std::optional<std::string> pending_shot;  // a screenshot asked for and not yet saved
};

// The steps of a script value: cut at every '|', pieces kept unchanged (empty ones too).
std::deque<std::string> split_script(std::string_view value);

// The steps of POMI_SCRIPT; none when it is missing or not valid UTF-8.
std::deque<std::string> script_from_environment();

// A step as command and argument: the text before the first ':' and after it.
struct ScriptStep {
    std::string_view command;
    std::string_view argument;
};
ScriptStep parse_step(std::string_view step);

// The frames a `wait` step waits: its argument as an unsigned 32-bit decimal
// number (digits, an optional leading '+'); 10 when it is not such a number, 6 for 0.
std::uint32_t wait_frames(std::string_view argument);

// A screenshot name that stays inside the shots folder: no '/', '\', NUL, and not "." or "..".
bool is_safe_shot_name(std::string_view name);

// Whether the script has a step to run in this frame. Counts the wait down (or
// holds while a screenshot is pending) and takes the next step when its turn
// comes; call only while steps remain.
std::optional<std::string> take_due_step(ScriptState& script);

// After a step has run: the next one waits 6 frames unless the step set a wait.
void finish_step(ScriptState& script);

}  // namespace pomi
