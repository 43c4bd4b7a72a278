#include "platform/threads.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace pomi::platform {
namespace {

TEST(Threads, DetachedThreadRunsUnderItsName) {
    std::atomic<bool> done{false};
    char name[32] = {};
    ASSERT_TRUE(start_detached_thread("pomi-work", [&] {
        pthread_getname_np(pthread_self(), name, sizeof name);
        done = true;
    }));
    for (int i = 0; i < 5000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(done);
    EXPECT_STREQ(name, "pomi-work");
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
