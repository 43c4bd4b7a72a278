#pragma once
// Timing and the printed figures of the benchmarks: each goal on one line
// with its name, the figure measured and the goal, and "ok" or "MISSED". A
// line measured on fewer runs than it asked for says so and fails the
// benchmark (its exit status, `exit_status`), so that no figure passes for
// one taken from nothing.
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start);

// The value at `fraction` (0.5: the median) of the sorted values; 0 when empty.
double percentile(std::vector<double> values, double fraction);
double median(std::vector<double> values);

// How a figure is held against its goal: below it, at most it ("within"),
// at least it.
enum class Goal { Under, AtMost, AtLeast };

// "ok" when `measured` meets `goal`, else "MISSED": for lines of a form of their own.
const char* verdict(double measured, double goal, Goal kind = Goal::Under);

// "name   measured unit   goal < N unit   ok|MISSED"
void goal_line(const char* name, double measured, const char* unit, double goal, Goal kind = Goal::Under);

// A goal judged on the `fraction` percentile of `runs`, which should hold
// `asked` figures: with fewer the line names how many were measured and
// fails instead of judging them.
void runs_line(const char* name, const std::vector<double>& runs, std::size_t asked, double fraction, const char* unit,
               double goal, Goal kind = Goal::Under);

// A line with a goal that could not be measured at all, and why.
void failed_line(const char* name, const char* why);

// A figure without a goal of its own, indented under the goal it explains.
void note_line(const char* name, double measured, const char* unit);

// What main returns: 1 once a line failed, else 0 (a goal MISSED is a
// figure, not a failure of the benchmark).
int exit_status();

// The mean milliseconds of one call of `call` over `size` calls made in a
// row, timed as one stretch after a first call that is not timed. Two ways of
// writing the same file, each in blocks of its own, find their pages as their
// own last call left them: the first call of a block, which reads again what
// the other way wrote, is left out; one stretch also suits a clock that
// counts in steps (Wine's, about a millisecond).
double block_ms(int size, const std::function<void()>& call);

}  // namespace bench
