/*
 * Drives the one-answer threads directly. Each start function returns an optional receiver slot,
 * and poll_single_answer takes the single answer and empties the slot. If the thread ends without
 * answering, the poll gives the caller's lost value instead. A refused start answers with the
 * system text, and a null service still answers with the lost failure.
 */
#include "app/background.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/threads.h"

namespace pomi {
namespace {

// Waits (bounded) for a one-answer thread to answer.
template <class T>
std::optional<T> wait_answer(std::optional<Receiver<T>>& slot, T lost) {
    // 5000 polls 1 ms apart bound the wait to about 5 s. The result is nullopt if nothing came.
    for (int i = 0; i < 5000; ++i) {
        if (auto answer = poll_single_answer(slot, lost)) return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

TEST(BackgroundThreads, LoginAndUpdateCheckAnswerOnceAndFreeTheirSlot) {
    std::optional<Receiver<LoginResult>> login = start_master_login_thread(
        platform::start_detached_thread, "pw",
        [](const std::string& password) { return LoginResult::success(password == "pw"); });
    EXPECT_EQ(wait_answer(login, LoginResult::failure(kLoginLostText)), LoginResult::success(true));
    // Taking the answer emptied the slot.
    EXPECT_FALSE(login);

    std::optional<Receiver<UpdateCheckResult>> check = start_update_check_thread(
        platform::start_detached_thread, "/data",
        [](const std::filesystem::path& dir) -> UpdateCheckResult {
            return UpdateDownloaded{UpdateOffer{"0.3.0", "", dir / "update" / "x"}};
        });
    const auto answer = wait_answer(check, UpdateCheckResult(UpdateFailed{kUpdateLostText}));
    ASSERT_TRUE(answer);
    // The update check passes the folder it was given to the service unchanged.
    EXPECT_EQ(std::get<UpdateDownloaded>(*answer).offer.path, "/data/update/x");
    EXPECT_FALSE(check);
}

TEST(BackgroundThreads, AlwaysAnswerAlsoWhenTheThreadCannotStartOrEndsSilently) {
    const ThreadStarter refusing = [](const std::string&, std::function<void()>) -> Status {
        return refuse("Resource temporarily unavailable");
    };
    std::optional<Receiver<LoginResult>> login =
        start_master_login_thread(refusing, "pw", [](const std::string&) {
            return LoginResult::success(false);
        });
    // A refused start is answered on the very first poll, with the system text after a fixed
    // prefix.
    EXPECT_EQ(poll_single_answer(login, LoginResult::failure(kLoginLostText)),
              LoginResult::failure("로그인 스레드를 띄우지 못했어요: Resource temporarily unavailable"));

    // A thread that ends without sending: the poll notices and frees the slot.
    const ThreadStarter dropping = [](const std::string&, std::function<void()>) { return ok(); };
    std::optional<Receiver<UpdateCheckResult>> check =
        start_update_check_thread(dropping, "/data", nullptr);
    EXPECT_EQ(poll_single_answer(check, UpdateCheckResult(UpdateFailed{kUpdateLostText})),
              UpdateCheckResult(UpdateFailed{kUpdateLostText}));
    EXPECT_FALSE(check);

    // A missing service still answers with a failure.
    std::optional<Receiver<LoginResult>> unwired =
        start_master_login_thread(platform::start_detached_thread, "pw", nullptr);
    // A null service sends kLoginLostText itself rather than leaving the poll to use the other
    // lost value given here.
    EXPECT_EQ(wait_answer(unwired, LoginResult::failure("다른 답")),
              LoginResult::failure(kLoginLostText));
}

TEST(BackgroundThreads, NothingArrivesWhileTheThreadStillWorks) {
    std::optional<Receiver<LoginResult>> login;
    // An empty slot gives nothing and is not an error.
    EXPECT_FALSE(poll_single_answer(login, LoginResult::failure("x")));  // no login running

    auto [tx, rx] = make_channel<LoginResult>();
    login.emplace(std::move(rx));
    // While the test still holds the sender and has sent nothing, the poll returns nothing and the
    // slot stays filled.
    EXPECT_FALSE(poll_single_answer(login, LoginResult::failure("x")));
    EXPECT_TRUE(login);  // still running
    tx.send(LoginResult::failure("서버가 거절했어요"));
    EXPECT_EQ(poll_single_answer(login, LoginResult::failure("x")),
              LoginResult::failure("서버가 거절했어요"));
}

}  // namespace
}  // namespace pomi
