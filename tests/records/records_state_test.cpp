// The records' state at start and after a refresh.
#include "records/records_state.h"

#include <gtest/gtest.h>

#include "records/register_records.h"
#include "tests/support/app_fixture.h"

namespace pomi {
namespace {

class RecordsStateTest : public test::AppFixture {
protected:
    void register_features(Registry& registry) override { register_records(registry); }
};

TEST_F(RecordsStateTest, ClosingStartsOnTodayAndRefreshLeavesTheReportToItsStep) {
    RecordsState& records = records_state(app());
    EXPECT_EQ(records.closing_date, std::chrono::year_month_day{std::chrono::year{2026} / 12 / 11});

    // Whether the data changed is the closing report step's question (period_report_test).
    records.report_cache = ReportCache{"2026-12-11|2026-12-11|1.0", nullptr};
    app().refresh_lists();
    EXPECT_TRUE(records.report_cache);
}

}  // namespace
}  // namespace pomi
