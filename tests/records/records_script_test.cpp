// The records' commands of the test script.
#include <gtest/gtest.h>

#include "records/records_state.h"
#include "records/register_records.h"
#include "tests/support/app_harness.h"

namespace pomi {
namespace {

using testing::AppHarness;

TEST(RecordsScript, SearchFindsTodayAndRecordOpensTheFirstResultsHistory) {
    // The harness plays the script "search|record" over the frames that follow.
    AppHarness h({.script = "search|record"});
    register_records(h.registry);
    h.frame();
    App& app = h.app();
    const StoreRow shop = app.lists.stores.front();
    // The entries are added after the first frame. The 12-10 entry lies outside the day searched.
    ASSERT_TRUE(app.store.insert_entry("1111", "", shop, "", "2026-12-10 08:00:00"));  // yesterday: not found
    Result<std::int64_t> older = app.store.insert_entry("4242", "", shop, "", "2026-12-11 07:00:00");
    Result<std::int64_t> newest = app.store.insert_entry("4343", "", shop, "", "2026-12-11 08:00:00");
    ASSERT_TRUE(older && newest);
    // After 20 frames the search has run over today alone, with the newest entry first.
    h.frames(20);
    const SearchState& search = records_state(app).search;
    EXPECT_EQ(app.ui.screen, Screen::Search);
    EXPECT_EQ(search.form.typed_from, "2026-12-11");
    EXPECT_EQ(search.form.typed_to, "2026-12-11");
    EXPECT_TRUE(search.searched);
    ASSERT_EQ(search.found.parks.size(), 2u);
    EXPECT_EQ(search.found.parks.front().id, *newest);

    // Seven more frames let "record" open the detail dialog of the first result.
    h.frames(7);
    ASSERT_TRUE(app.ui.dialog);
    const auto* detail = std::get_if<RecordDetailDialog>(&*app.ui.dialog);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->park.id, *newest);
}

TEST(RecordsScript, RecordWithoutResultsOpensNothing) {
    // With nothing searched there is no first result, and no dialog opens.
    AppHarness h({.script = "record"});
    register_records(h.registry);
    h.frames(30);
    EXPECT_FALSE(h.app().ui.dialog);
}

}  // namespace
}  // namespace pomi
