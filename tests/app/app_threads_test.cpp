/*
 * Checks App::create from its services alone. If the worker thread named "pomi-work" cannot start,
 * create fails with the system text behind a fixed prefix. Login and update checks run on
 * one-answer threads, at most one of each at a time, and a slot is free again once its answer is
 * taken.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/app.h"
#include "platform/threads.h"

namespace pomi {
namespace {

TEST(AppThreads, CreateFailsWithTheSystemTextWhenTheWorkerCannotStart) {
    AppServices services;
    services.start_thread = [](const std::string& name, std::function<void()>) -> Status {
        EXPECT_EQ(name, "pomi-work");
        return fail("Resource temporarily unavailable");
    };
    Result<App> app = App::create(services);
    ASSERT_FALSE(app);
    EXPECT_EQ(app.error(), "작업 스레드: Resource temporarily unavailable");
}

TEST(AppThreads, AtMostOneLoginAndOneCheckRunAtATime) {
    int logins = 0;
    int checks = 0;
    AppServices services;
    services.start_thread = platform::start_detached_thread;
    services.master_login = [&](const std::string&) {
        ++logins;
        return LoginResult::success(false);
    };
    services.check_for_update = [&](const std::filesystem::path&) -> UpdateCheckResult {
        ++checks;
        return UpdateUpToDate{};
    };
    // Threads are started but held until released, so the second requests meet running ones.
    std::vector<std::function<void()>> held;
    // The copy replaces only start_thread: the worker really runs, and every other thread is held.
    AppServices holding = services;
    holding.start_thread = [&](const std::string& name, std::function<void()> body) -> Status {
        if (name == "pomi-work") return platform::start_detached_thread(name, std::move(body));
        held.push_back(std::move(body));
        return ok();
    };
    Result<App> created = App::create(holding);
    ASSERT_TRUE(created);
    App& app = *created;

    app.start_master_login("a");
    app.start_master_login("b");
    app.start_update_check();
    app.start_update_check();
    EXPECT_EQ(held.size(), 2u);
    EXPECT_EQ(app.update_state.update_status, "확인하는 중…");
    // last_update_check is set as soon as a check starts.
    EXPECT_TRUE(app.update_state.last_update_check);
    EXPECT_FALSE(app.take_login_answer());

    for (auto& body : held) body();
    held.clear();
    EXPECT_EQ(app.take_login_answer(), LoginResult::success(false));
    EXPECT_EQ(app.take_update_answer(), UpdateCheckResult(UpdateUpToDate{}));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(checks, 1);

    // The slots are free again.
    app.start_master_login("c");
    // Only the login is started again here, so one body is held.
    EXPECT_EQ(held.size(), 1u);
}

}  // namespace
}  // namespace pomi
