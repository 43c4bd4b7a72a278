// The closing screen's report: read once per period and data generation.
#include "records/period_report.h"

#include <gtest/gtest.h>

#include "records/closing_screen.h"
#include "records/records_state.h"
#include "records/register_records.h"
#include "tests/support/app_fixture.h"

namespace pomi {
namespace {

class PeriodReportTest : public test::AppFixture {
protected:
    void register_features(Registry& registry) override { register_records(registry); }
    // The closing screen's step of the per-frame update.
    void frame() { load_closing_report(app()); }
    RecordsState& records() { return records_state(app()); }
    const PeriodReport* cached() {
        return records().report_cache ? records().report_cache->report.get() : nullptr;
    }
};

TEST_F(PeriodReportTest, LoadedWhenThePeriodOrTheDataChangesAndNotOtherwise) {
    app().ui.screen = Screen::Closing;
    frame();
    const PeriodReport* first = cached();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(records().report_cache->key,
              "2026-12-11|2026-12-11|" + std::to_string(app().lists.data_generation));
    EXPECT_TRUE(first->days.empty());  // a single day reads no daily totals

    frame();
    EXPECT_EQ(cached(), first);  // nothing changed: nothing read

    records().closing_period = ClosingPeriod::Week;
    frame();
    ASSERT_NE(cached(), first);
    EXPECT_EQ(records().report_cache->key.substr(0, 21), "2026-12-07|2026-12-13");
    EXPECT_EQ(cached()->days.size(), 7u);

    app().refresh_lists();
    EXPECT_EQ(cached(), nullptr);
    frame();
    EXPECT_NE(cached(), nullptr);
    EXPECT_EQ(records().report_cache->key,
              "2026-12-07|2026-12-13|" + std::to_string(app().lists.data_generation));
}

TEST_F(PeriodReportTest, ReportHoldsTheStoresAndTheFirstDaysClosing) {
    park_car("1234", "2026-12-11 09:00:00");
    const PeriodReport report = load_period_report(store(), "2026-12-11", "2026-12-11");
    ASSERT_FALSE(report.stores.empty());
    std::int64_t entries = 0;
    for (const StoreSummary& row : report.stores) entries += row.in_cnt;
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(report.closing.has_value());
    EXPECT_EQ(period_report_key("2026-12-01", "2026-12-31", 42), "2026-12-01|2026-12-31|42");
}

}  // namespace
}  // namespace pomi
