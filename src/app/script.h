#pragma once
// The test script's steps: command and argument, and the arguments that need reading.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pomi {

// A step as command and argument: the text before the first ':' and after it.
struct ScriptStep {
    std::string_view command;
    std::string_view argument;
};
ScriptStep parse_step(std::string_view step);

// The frames a `wait` step waits: its argument as an unsigned 32-bit decimal
// number (digits, an optional leading '+'); 10 when it is not such a number, 6 for 0.
std::uint32_t wait_frames(std::string_view argument);

// The milliseconds a `pause` step waits: its argument as a decimal number of
// at most 60000; 500 when it is not such a number.
std::int64_t pause_millis(std::string_view argument);

// A screenshot name that stays inside the shots folder: no '/', '\', NUL, and not "." or "..".
bool is_safe_shot_name(std::string_view name);

}  // namespace pomi
