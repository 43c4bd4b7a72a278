/*
 * Tests the thread helpers. start_detached_thread runs a body on a named, detached thread, and a
 * body that throws ends only that thread. That thread writes an internal-error line to stderr and
 * releases what the body captured. run_guarded turns the same throws into a refusal, and
 * finish_process exits with its code after stderr is flushed, even with a thread still busy.
 */
#include "platform/threads.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include "tests/support/wait_until.h"

namespace pomi::platform {
namespace {

#ifndef _WIN32  // Windows keeps a thread's name for debuggers only: it cannot be read back
TEST(Threads, DetachedThreadRunsUnderItsName) {
    std::atomic<bool> done{false};
    char name[32] = {};
    ASSERT_TRUE(start_detached_thread("pomi-work", [&] {
        pthread_getname_np(pthread_self(), name, sizeof name);
        done = true;
    }));
    // Polls every millisecond for up to 120 s, because a detached thread cannot be joined.
    ASSERT_TRUE(testing::wait_until([&] { return done.load(); }, std::chrono::seconds(120), std::chrono::milliseconds(1)));
    EXPECT_STREQ(name, "pomi-work");
}
#endif

TEST(Threads, ABodyThatThrowsEndsItsThreadOnlyAndLetsGoOfWhatItHeld) {
    const struct {
        const char* name;
        std::function<void()> fault;
        const char* error;
    } cases[] = {
        {"pomi-work", [] { throw std::runtime_error("disk gone"); }, "내부 오류: disk gone"},
        {"", [] { throw 42; }, "내부 오류"},
    };
    for (const auto& c : cases) {
        // Stands for the body's answer channel: it says when the last copy is let go.
        auto released = std::make_shared<std::promise<void>>();
        std::future<void> gone = released->get_future();
        // Nothing is allocated here: the deleter only sets the promise, so gone becomes ready when
        // the last copy of held is let go.
        std::shared_ptr<void> held(nullptr, [released](void*) { released->set_value(); });
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(start_detached_thread(c.name, [held, fault = c.fault] { fault(); }));
        held.reset();
        ASSERT_EQ(gone.wait_for(std::chrono::seconds(60)), std::future_status::ready) << c.error;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.error), std::string::npos) << said;

        // A std exception adds its what() after the fixed text, while any other thrown value gives
        // the fixed text alone.
        EXPECT_EQ(run_guarded(c.fault), Status(refuse(c.error)));
    }
    EXPECT_EQ(run_guarded([] {}), ok());
}

TEST(ThreadsDeathTest, FinishProcessEndsAtOnceWhileAThreadIsBusy) {
    EXPECT_EXIT(
        {
            ASSERT_TRUE(start_detached_thread("busy", [] {
                while (true) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }));
            static char buffer[256];
            std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);  // held back until flushed
            std::fputs("flushed before the end", stderr);
            finish_process(3);
        },
        ::testing::ExitedWithCode(3), "flushed before the end");
}

}  // namespace
}  // namespace pomi::platform
