// The administration forms: their start, their loading from the store and
// the settings, and the correction log dropped by every refresh.
#include "admin/admin_state.h"

#include <gtest/gtest.h>

#include "admin/register_admin.h"
#include "tests/support/app_fixture.h"

namespace pomi {
namespace {

class AdminFormsTest : public test::AppFixture {
protected:
    void register_features(Registry& registry) override { register_admin(registry); }
};

TEST_F(AdminFormsTest, StartWithTodaysLogPeriodAndTheStartingFeePolicy) {
    App& app = this->app();
    Forms& forms = admin_state(app).forms;
    EXPECT_EQ(forms.log_from, "2026-12-11");
    EXPECT_EQ(forms.log_to, "2026-12-11");

    // Before any login the fee editor holds the starting policy.
    EXPECT_FALSE(forms.edit_store_id);
    EXPECT_EQ(forms.edit_policy.base_min, 60);
    EXPECT_EQ(forms.edit_policy.base_fee, 0);
    EXPECT_EQ(forms.edit_policy.unit_min, 10);
    EXPECT_EQ(forms.edit_policy.unit_fee, 0);
    EXPECT_EQ(forms.edit_policy.grace_min, 3);
    EXPECT_EQ(forms.edit_policy.free_min, 0);
    EXPECT_FALSE(forms.edit_policy.base_always);
    EXPECT_EQ(forms.edit_color, 0x2563C9u);

}

TEST_F(AdminFormsTest, RefreshDropsTheCachedLog) {
    Forms& forms = admin_state(app()).forms;
    forms.log_cache = LogCache{"2026-12-11|2026-12-11|1", {}};
    app().refresh_lists();
    EXPECT_FALSE(forms.log_cache);
}

TEST_F(AdminFormsTest, AdminFormsLoadFromStoresAndSettings) {
    App& app = this->app();
    Forms& forms = admin_state(app).forms;
    app.store.set_setting("baud", "19200");
    app.store.set_setting("print_ticket", "1");
    app.store.set_setting("head", "포미 빌딩");
    reload_admin_data(app);
    ASSERT_TRUE(forms.edit_store_id);
    EXPECT_EQ(*forms.edit_store_id, app.lists.all_stores.front().id);
    EXPECT_EQ(forms.edit_policy, app.lists.all_stores.front().policy);
    EXPECT_EQ(forms.keep_days_text, "365");
    EXPECT_EQ(forms.port_text, "COM1");
    EXPECT_EQ(forms.baud_text, "19200");
    EXPECT_TRUE(forms.print_ticket);
    EXPECT_EQ(forms.head_text, "포미 빌딩");
    EXPECT_EQ(forms.foot_text, "");

    // Every store hidden: the editor still loads the first one.
    for (const StoreRow& row : app.lists.all_stores) app.store.set_store_active(row.id, false);
    app.refresh_lists();
    EXPECT_TRUE(app.lists.stores.empty());
    forms.edit_store_id.reset();
    reload_admin_data(app);
    EXPECT_EQ(forms.edit_store_id, app.lists.all_stores.front().id);

    // A hidden store is still found by id, from the database.
    const std::optional<StoreRow> hidden = app.store_by_id(app.lists.all_stores.back().id);
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->active);
    EXPECT_FALSE(app.store_by_id(999));

    // A new store starts from the new-store defaults.
    edit_store(app, std::nullopt);
    EXPECT_FALSE(forms.edit_store_id);
    EXPECT_EQ(forms.edit_policy,
              (FeePolicy{.name = {}, .base_min = 60, .base_fee = 5000, .unit_min = 10,
                         .unit_fee = 1000, .grace_min = 3, .free_min = 0, .base_always = true,
                         .discounts = {}}));
    EXPECT_EQ(forms.edit_color, 0x1D8A4Eu);
}

}  // namespace
}  // namespace pomi
