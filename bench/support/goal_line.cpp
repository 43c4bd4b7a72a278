/*
 * Prints each benchmark figure on one line against its goal, and keeps one flag that turns the
 * exit status to 1 once any line fails. `percentile` sorts a copy of the values and picks by
 * index. `runs_line` judges only a full set of runs and otherwise hands over to `failed_line`.
 * `block_ms` times repeated calls as one stretch.
 */
#include "goal_line.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace bench {
namespace {

// Set only by failed_line and never cleared, so one failed line decides exit_status for the whole
// run.
bool g_failed = false;

const char* sign(Goal kind) {
    switch (kind) {
        case Goal::Under: return "<";
        case Goal::AtMost: return "<=";
        case Goal::AtLeast: return ">=";
    }
    // Reached only for a value outside the three named kinds.
    return "?";
}

bool met(double measured, double goal, Goal kind) {
    switch (kind) {
        case Goal::Under: return measured < goal;
        case Goal::AtMost: return measured <= goal;
        case Goal::AtLeast: return measured >= goal;
    }
    return false;
}

// Ratios get a third decimal, so that a figure printed as the goal is not read as meeting it.
int decimals(const char* unit) { return std::strcmp(unit, "x") == 0 ? 3 : 2; }

}  // namespace

const char* verdict(double measured, double goal, Goal kind) { return met(measured, goal, kind) ? "ok" : "MISSED"; }

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // The index is rounded down. With 10 values and fraction 0.5 it is 5, the upper of the two
    // middle values. Fraction 1.0 gives 10, which the clamp below turns into the last index, 9.
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size()));
    return values[std::min(at, values.size() - 1)];
}

double median(std::vector<double> values) { return percentile(std::move(values), 0.5); }

void goal_line(const char* name, double measured, const char* unit, double goal, Goal kind) {
    std::printf("%-58s %9.*f %-4s  goal %s %g %-4s  %s\n", name, decimals(unit), measured, unit, sign(kind), goal, unit,
                verdict(measured, goal, kind));
    std::fflush(stdout);
}

void runs_line(const char* name, const std::vector<double>& runs, std::size_t asked, double fraction, const char* unit,
               double goal, Goal kind) {
    // The emptiness check keeps a request for 0 runs, met by 0 runs, from judging the 0 that
    // percentile returns for nothing.
    if (runs.size() >= asked && !runs.empty()) {
        goal_line(name, percentile(runs, fraction), unit, goal, kind);
        return;
    }
    char why[64];
    std::snprintf(why, sizeof why, "%zu of %zu runs measured", runs.size(), asked);
    failed_line(name, why);
}

void failed_line(const char* name, const char* why) {
    std::printf("%-58s %s  FAILED\n", name, why);
    std::fflush(stdout);
    g_failed = true;
}

void note_line(const char* name, double measured, const char* unit) {
    // Unlike the goal and failure lines, this line is not flushed here.
    std::printf("  %-56s %9.*f %s\n", name, decimals(unit), measured, unit);
}

int exit_status() { return g_failed ? 1 : 0; }

double block_ms(int size, const std::function<void()>& call) {
    call();
    const Clock::time_point start = Clock::now();
    for (int i = 1; i < size; ++i) call();
    // With size 5 the first call is untimed and the remaining 4 are timed together and divided by
    // 4. With size 1 no call is timed and the divisor is held at 1.
    return ms_since(start) / std::max(1, size - 1);
}

}  // namespace bench
