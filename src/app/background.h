#pragma once
// The short-lived threads of the online services: one master login or one
// update check per request, each answering exactly once.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/channel.h"
#include "core/src/result.h"
#include "online/online_types.h"

namespace pomi {

// Starts a detached thread running `body`; an empty name leaves the thread unnamed.
using ThreadStarter = std::function<Status(const std::string& name, std::function<void()> body)>;

// Starts `body(sender)` on a thread (named `name`, or unnamed when empty) and
// gives the receiver of its one answer. When the thread cannot be started,
// `failed(reason)` is already waiting on the receiver, so the caller's poll
// sees it like any other answer.
template <class T, class Body, class Failed>
Receiver<T> start_answering_thread(const ThreadStarter& start, const std::string& name, Body body, Failed failed) {
    auto [sender, receiver] = make_channel<T>();
    Sender<T> fallback = sender;
    const Status started =
        start ? start(name, [body = std::move(body), sender = std::move(sender)]() mutable { body(std::move(sender)); })
              : Status(refuse("스레드를 띄울 수 없어요"));
    if (!started) fallback.send(failed(started.error().text()));
    return std::move(receiver);
}

using MasterLoginFn = std::function<LoginResult(const std::string& password)>;
using UpdateCheckFn = std::function<UpdateCheckResult(const std::filesystem::path& data_dir)>;

// Thread bodies: run the service once and send its answer (dropped when the
// receiver is gone). A missing service still answers, with a failure.
void master_login_thread(const std::string& password, Sender<LoginResult> answer,
                         const MasterLoginFn& login);
void update_check_thread(const std::filesystem::path& data_dir, Sender<UpdateCheckResult> answer,
                         const UpdateCheckFn& check);

// Starts one login or check and gives the receiver of its one answer. When the
// thread cannot be started, the failure is already waiting on the receiver, so
// the caller's poll sees it like any other answer.
Receiver<LoginResult> start_master_login_thread(const ThreadStarter& start, std::string password,
                                                MasterLoginFn login);
Receiver<UpdateCheckResult> start_update_check_thread(const ThreadStarter& start,
                                                      std::filesystem::path data_dir,
                                                      UpdateCheckFn check);

// Texts used when a thread ended without answering or could not be started.
inline constexpr const char* kLoginLostText = "마스터 로그인이 답 없이 끝났어요";
inline constexpr const char* kUpdateLostText = "업데이트 확인이 답 없이 끝났어요";

// Polls the receiver of a one-answer thread without blocking. On an answer, or
// when the thread ended without one (then `lost` is the answer), the receiver
// is dropped so that the next request can start.
template <class T>
std::optional<T> poll_single_answer(std::optional<Receiver<T>>& slot, T lost) {
    if (!slot) return std::nullopt;
    Polled<T> polled = slot->try_recv();
    if (polled.message) {
        slot.reset();
        return std::move(polled.message);
    }
    if (polled.disconnected) {
        slot.reset();
        return lost;
    }
    return std::nullopt;
}

}  // namespace pomi
