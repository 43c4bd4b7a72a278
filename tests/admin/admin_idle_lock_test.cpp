// The lock of the administration screen after ten minutes without input on it.
#include "admin/admin_steps.h"

#include "admin/admin_state.h"

#include <gtest/gtest.h>

#include "admin/register_admin.h"
#include "tests/support/app_fixture.h"
#include "tests/ui/plain_context.h"

namespace pomi {
namespace {

class AdminIdleLockTest : public test::AppFixture {
protected:
    void register_features(Registry& registry) override { register_admin(registry); }
    // The lock's step of the per-frame update, inside a toolkit frame.
    void frame() { ui_.bare_frame([&] { lock_idle_admin(app()); }); }

    testing::PlainContext ui_;
};

TEST_F(AdminIdleLockTest, AdministrationLocksAfter601SecondsWithoutInputOnIt) {
    AdminSession& session = admin_state(app()).session;
    session.admin = true;
    session.admin_activity = clock::mono_millis();
    app().ui.screen = Screen::Admin;
    ui_.mouse(ImVec2(600, 400), false);
    frame();

    clock::advance(300'000);
    ui_.mouse(ImVec2(700, 500), false);  // the pointer moves over the screen
    frame();
    EXPECT_EQ(session.admin_activity, clock::mono_millis());

    clock::advance(600'000);
    frame();
    EXPECT_TRUE(session.admin);
    clock::advance(1'000);
    frame();
    EXPECT_FALSE(session.admin);
    EXPECT_EQ(toast(), "관리자 화면을 10분 동안 안 써서 잠갔어요");
    EXPECT_FALSE(toast_is_error());
}

}  // namespace
}  // namespace pomi
