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

TEST_F(AdminFormsTest, StartWithTodaysLogPeriodAndTheNewStorePolicy) {
    const AdminForms& forms = admin_state(app()).forms;
    EXPECT_EQ(forms.log.from, "2026-12-11");
    EXPECT_EQ(forms.log.to, "2026-12-11");
    // Before any login the fee editor holds a new store.
    EXPECT_EQ(forms.store, StoreEditor{});
    EXPECT_EQ(forms.login, (LoginForm{"admin", ""}));
}

TEST_F(AdminFormsTest, RefreshDropsTheCachedLog) {
    AdminForms& forms = admin_state(app()).forms;
    forms.log.cache = LogCache{"2026-12-11|2026-12-11|1", {}};
    app().refresh_lists();
    EXPECT_FALSE(forms.log.cache);
}

TEST_F(AdminFormsTest, AdminFormsLoadFromStoresAndSettings) {
    App& app = this->app();
    AdminForms& forms = admin_state(app).forms;
    ASSERT_TRUE(app.store.set_setting("baud", "19200"));
    ASSERT_TRUE(app.store.set_setting("print_ticket", "1"));
    ASSERT_TRUE(app.store.set_setting("head", "포미 빌딩"));
    load_admin_forms(forms, app.store);
    ASSERT_TRUE(forms.store.store_id);
    EXPECT_EQ(*forms.store.store_id, app.lists.all_stores.front().id);
    EXPECT_EQ(forms.store.policy, app.lists.all_stores.front().policy);
    EXPECT_EQ(forms.backup.keep_days, "365");
    EXPECT_EQ(forms.printer.port, "COM1");
    EXPECT_EQ(forms.printer.baud, "19200");
    EXPECT_TRUE(forms.printer.print_ticket);
    EXPECT_EQ(forms.printer.head, "포미 빌딩");
    EXPECT_EQ(forms.printer.foot, "");

    // Every store hidden: the editor still loads the first one.
    for (const StoreRow& row : app.lists.all_stores) ASSERT_TRUE(app.store.set_store_active(row.id, false));
    app.refresh_lists();
    EXPECT_TRUE(app.lists.stores.empty());
    forms.store.store_id.reset();
    load_admin_forms(forms, app.store);
    EXPECT_EQ(forms.store.store_id, app.lists.all_stores.front().id);

    // A hidden store is still found by id, from the database.
    const std::optional<StoreRow> hidden = app.store_by_id(app.lists.all_stores.back().id);
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->active);
    EXPECT_FALSE(app.store_by_id(999));
}

}  // namespace
}  // namespace pomi
