#pragma once
// What the program prints about its dialogs and their keys when a test script
// is given: "script: dialog on screen at <ms> after <n> timer wakes" once the
// frame that first showed a dialog was presented (n: how often the loop had
// woken for its timer alone, no event come, between the last input and that
// frame), and "script: key <name>[ repeat] at <ms>"
// for each key a dialog got, dated by when it reached the program. The times
// are on the monotonic clock, which this process shares with the program
// (std::chrono::steady_clock), so a test can type a key a known time after a
// dialog came on screen and judge by when the program saw it.
#include <chrono>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_harness.h"

namespace pomi::e2e {

inline std::int64_t mono_now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline void sleep_until_mono(std::int64_t at) {
    const std::int64_t now = mono_now();
    if (at > now) std::this_thread::sleep_for(std::chrono::milliseconds(at - now));
}

struct PrintedKey {
    std::string name;
    bool repeat = false;
    std::int64_t at = 0;
};

struct KeyLog {
    std::vector<std::int64_t> dialogs;  // when each dialog came on screen, in order
    std::vector<int> dialog_timer_wakes;  // and the timer wakes before its frame since the last input
    std::vector<PrintedKey> keys;

    // The keys that came after `since`.
    std::vector<PrintedKey> keys_since(std::int64_t since) const {
        std::vector<PrintedKey> after;
        for (const PrintedKey& key : keys)
            if (key.at >= since) after.push_back(key);
        return after;
    }
};

inline KeyLog read_key_log(const std::string& output) {
    KeyLog log;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        constexpr std::string_view kDialog = "script: dialog on screen at ";
        constexpr std::string_view kKey = "script: key ";
        if (line.rfind(kDialog, 0) == 0) {
            log.dialogs.push_back(std::stoll(line.substr(kDialog.size())));
            constexpr std::string_view kAfter = " after ";
            const std::size_t after = line.find(kAfter, kDialog.size());
            log.dialog_timer_wakes.push_back(after == std::string::npos ? -1
                                                                        : std::stoi(line.substr(after + kAfter.size())));
        } else if (line.rfind(kKey, 0) == 0) {
            const std::size_t at = line.rfind(" at ");
            if (at == std::string::npos || at < kKey.size()) continue;
            PrintedKey key;
            key.name = line.substr(kKey.size(), at - kKey.size());
            constexpr std::string_view kRepeat = " repeat";
            if (key.name.size() > kRepeat.size() && key.name.ends_with(kRepeat)) {
                key.repeat = true;
                key.name.resize(key.name.size() - kRepeat.size());
            }
            key.at = std::stoll(line.substr(at + 4));
            log.keys.push_back(key);
        }
    }
    return log;
}

// Waits until the program has printed more than `seen` dialogs coming on
// screen; when the newest came, or nothing once `limit` passed or it ended.
inline std::optional<std::int64_t> wait_for_dialog(Process& program, std::size_t seen,
                                                   std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const KeyLog log = read_key_log(program.output_now());
        if (log.dialogs.size() > seen) return log.dialogs.back();
        if (!program.running() || std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

inline std::size_t dialogs_printed(const Process& program) { return read_key_log(program.output_now()).dialogs.size(); }

}  // namespace pomi::e2e
