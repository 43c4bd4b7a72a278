#include "goal_line.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace bench {

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double thread_cpu_ms() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size()));
    return values[std::min(at, values.size() - 1)];
}

void goal_line(const char* name, double measured, const char* unit, double goal) {
    std::printf("%-58s %9.2f %-2s  goal < %g %-2s  %s\n", name, measured, unit, goal, unit,
                measured < goal ? "ok" : "MISSED");
}

void note_line(const char* name, double measured, const char* unit) {
    std::printf("  %-56s %9.2f %s\n", name, measured, unit);
}

}  // namespace bench
