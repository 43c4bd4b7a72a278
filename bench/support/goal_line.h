#pragma once
// Timing and the printed figures of the benchmarks: each goal on one line
// with its name, the figure measured and the goal, marked when missed.
#include <chrono>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start);
// Processor time of the calling thread, in milliseconds.
double thread_cpu_ms();

// The value at `fraction` (0.5: the median) of the sorted values; 0 when empty.
double percentile(std::vector<double> values, double fraction);

// "name   measured unit   goal < N unit   ok|MISSED"
void goal_line(const char* name, double measured, const char* unit, double goal);
// A figure without a goal of its own, indented under the goal it explains.
void note_line(const char* name, double measured, const char* unit);

}  // namespace bench
