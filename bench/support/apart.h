#pragma once
// Work run in a child process of the benchmark: a figure measured in a
// process that starts as the program does, with no page of the file read and
// no memory touched yet by the steps before it.
#include <functional>
#include <optional>

namespace bench {

// Runs `body` in a child process; what it returned, or nothing when it
// returned nothing or the child could not be run.
std::optional<double> apart(const std::function<std::optional<double>()>& body);

}  // namespace bench
