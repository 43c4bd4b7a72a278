// The test script's commands with every feature registered as the program
// registers them: each command reaches its feature.
#include <gtest/gtest.h>

#include "admin/admin_state.h"
#include "admin/register_admin.h"
#include "desk/register_desk.h"
#include "records/register_records.h"
#include "tests/support/app_harness.h"

namespace pomi {
namespace {

using testing::AppHarness;

void register_all_features(Registry& registry) {
    register_desk(registry);
    register_records(registry);
    register_admin(registry);
}

TEST(ProgramScript, DialogAndActionCommands) {
    AppHarness h({.script = "closeday|adminpage|handover|applyupdate|updatecheck"});
    register_all_features(h.registry);
    h.answer_at_once();
    h.services.check_for_update = [](const std::filesystem::path&) -> UpdateCheckResult { return UpdateUpToDate{}; };
    h.frame();
    admin_state(h.app()).session.must_change = true;
    admin_state(h.app()).session.admin_tab = AdminTab::Purge;
    h.frames(20);
    ASSERT_TRUE(h.app().ui.dialog);
    const auto* close_day = std::get_if<CloseDayDialog>(&*h.app().ui.dialog);
    ASSERT_NE(close_day, nullptr);
    EXPECT_EQ(close_day->date, "2026-12-11");
    h.frames(7);
    EXPECT_EQ(admin_state(h.app()).session.admin_tab, AdminTab::StoresFees);
    EXPECT_FALSE(admin_state(h.app()).session.must_change);
    h.frames(7);
    EXPECT_TRUE(h.actions().empty());  // nobody waits for the security office
    h.frames(7);
    ASSERT_EQ(h.actions().size(), 1u);
    EXPECT_TRUE(h.actions()[0].get<Action::ApplyUpdate>());
    h.frames(7);  // the check answers at once and is read in the same frame
    EXPECT_EQ(h.app().update_state.update_status, "12-11 09:00 최신이에요");
}

}  // namespace
}  // namespace pomi
