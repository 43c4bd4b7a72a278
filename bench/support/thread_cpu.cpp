/*
 * Reads the calling thread's CPU clock and converts its seconds and nanoseconds to milliseconds.
 */
#include "thread_cpu.h"

#include <time.h>

namespace bench {

double thread_cpu_ms() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

}  // namespace bench
