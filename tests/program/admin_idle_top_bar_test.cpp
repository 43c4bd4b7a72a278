// The administration idle lock when the top bar's "관리자" opens the screen
// after a long absence: checked before the click counts as activity.
#include <gtest/gtest.h>

#include "admin/admin_state.h"
#include "admin/register_admin.h"
#include "desk/register_desk.h"
#include "tests/support/app_harness.h"
#include "tests/ui/plain_context.h"

namespace pomi {
namespace {

using testing::AppHarness;

TEST(AdminIdleTopBar, LocksAt601SecondsAwayNotAt600) {
    for (const auto& [away_ms, locked] : {std::pair{600'999, false}, std::pair{601'000, true}}) {
        SCOPED_TRACE(away_ms);
        AppHarness h;
        register_desk(h.registry);
        register_admin(h.registry);
        testing::WidgetFinder finder;
        h.frame();
        AdminSession& session = admin_state(h.app()).session;
        session = AdminSession{.admin = true, .master = false, .must_change = false, .user = "admin",
                               .admin_tab = AdminTab::StoresFees, .admin_activity = clock::mono_millis(),
                               .master_since = std::nullopt};
        h.frame();  // the home screen: no activity counted
        clock::advance(away_ms);
        ASSERT_TRUE(finder.has("관리자"));
        h.click(finder.centre("관리자"));
        h.frame();
        EXPECT_EQ(h.app().ui.screen, Screen::Admin);
        EXPECT_EQ(session.admin, !locked);
        if (locked) {
            ASSERT_TRUE(h.app().ui.toast);
            EXPECT_EQ(h.app().ui.toast->text, "관리자 화면을 10분 동안 안 써서 잠갔어요");
        } else {
            EXPECT_EQ(session.admin_activity, clock::mono_millis());
        }
    }
}

}  // namespace
}  // namespace pomi
