#pragma once
// The program with its records feature over a store, for the search and
// closing benchmarks: backups are answered at once without copying, and the
// moment the worker started the latest one is kept.
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "app/app.h"
#include "goal_line.h"
#include "thread_cpu.h"
#include "ui/headless_window.h"

namespace bench {

struct RecordsApp {
    std::unique_ptr<pomi::App> app;
    // Clock ticks of the latest backup's start, 0 before any (the worker thread writes it).
    std::shared_ptr<std::atomic<Clock::rep>> backup_ticks = std::make_shared<std::atomic<Clock::rep>>(0);

    std::optional<Clock::time_point> backup_started() const;
};

// The processor time of each of `count` frames of `window`, in milliseconds.
std::vector<double> frames_cpu_ms(pomi::HeadlessWindow& window, int count);

// The error text when the App cannot be made.
pomi::Result<RecordsApp> records_app(pomi::Store store);

}  // namespace bench
