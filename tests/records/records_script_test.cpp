// The records' commands of the test script.
#include <gtest/gtest.h>

#include "records/records_state.h"
#include "records/register_records.h"
#include "tests/support/app_harness.h"

namespace pomi {
namespace {

using testing::AppHarness;

TEST(RecordsScript, SearchFillsTodayAndRecordOpensTheFirstResultsHistory) {
    AppHarness h({.script = "search|record"});
    register_records(h.registry);
    h.frame();
    App& app = h.app();
    Result<std::int64_t> id = app.store.insert_entry("4242", "", app.lists.stores.front(), "", "2026-12-11 08:00:00");
    ASSERT_TRUE(id);
    records_state(app).search.results = {*app.store.park_by_id(*id)};
    h.frames(20);
    EXPECT_EQ(app.ui.screen, Screen::Search);
    EXPECT_EQ(records_state(app).search.typed_from, "2026-12-11");
    EXPECT_EQ(records_state(app).search.typed_to, "2026-12-11");
    h.frames(7);
    ASSERT_TRUE(app.ui.dialog);
    const auto* detail = std::get_if<RecordDetailDialog>(&*app.ui.dialog);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->park.id, *id);
}

}  // namespace
}  // namespace pomi
