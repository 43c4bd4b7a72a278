#pragma once
// Waiting for a state the code under test reaches at its own pace (a thread
// started, a queue worked off, a program's file written): looks every `step`
// until `seen` holds; false once `limit` has passed. What the tests look for
// comes within moments; the ceiling is for a loaded machine, where each look
// may take long itself.
#include <chrono>
#include <thread>

namespace pomi::testing {

template <class Seen>
bool wait_until(Seen seen, std::chrono::milliseconds limit = std::chrono::seconds(300),
                std::chrono::milliseconds step = std::chrono::milliseconds(300)) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!seen()) {
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

}  // namespace pomi::testing
