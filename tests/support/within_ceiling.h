#pragma once
// Runs a call that could wait forever (an open of a pipe, say) on a thread of
// its own and waits for its answer up to a ceiling: nothing when it had not
// answered by then, so the test fails instead of hanging. A call that never
// ends stays on its detached thread until the test program ends.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace pomi::test {

inline constexpr std::chrono::seconds kAnswerCeiling{20};

template <class T>
std::optional<T> answer_within_ceiling(std::function<T()> call) {
    auto answer = std::make_shared<std::promise<T>>();
    std::future<T> waiting = answer->get_future();
    std::thread([answer, call = std::move(call)] { answer->set_value(call()); }).detach();
    if (waiting.wait_for(kAnswerCeiling) != std::future_status::ready) return std::nullopt;
    return waiting.get();
}

}  // namespace pomi::test
