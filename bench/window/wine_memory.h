#pragma once
// Resident memory of Windows programs under Wine, read from outside: Wine runs
// each Windows program as a Linux process of its own (the one scripts/wine-run
// becomes), whose /proc entry tells its resident size.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The resident size of process `pid` (0: this one), in MiB; 0 when it cannot be read.
double resident_mib(pid_t pid = 0);

struct ResidentSizes {
    double first = 0.0;  // at the first frame
    double later = 0.0;  // after kMemoryFrames frames
};

// One Windows program to measure, started from a copy in a new folder.
struct WineProgram {
    std::filesystem::path exe;
    std::vector<std::string> env;        // more "NAME=value" entries
    std::filesystem::path first_signal;  // in the copy's folder: made once the first frame is shown
    std::filesystem::path later_signal;  // made after kMemoryFrames frames
};

// A Wine prefix of the benchmark's own (~/.cache/pomi/wine-memory-bench, made
// on first use) with one server for all the runs, started on this display, so
// that its desktop has this display's size.
class WineSession {
public:
    WineSession();
    ~WineSession();
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    // Starts the program, takes its resident size when each signal appears
    // (the smallest in the half second after it) and then ends it; none when
    // it ended early or a signal did not come within 300 s.
    std::optional<ResidentSizes> measure(const WineProgram& program) const;
};

}  // namespace bench
