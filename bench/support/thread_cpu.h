#pragma once
// The processor time of the calling thread, for the frame benchmarks.
namespace bench {

// In milliseconds.
double thread_cpu_ms();

}  // namespace bench
