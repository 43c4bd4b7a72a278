// The closing screen's report: read once per period and state of the data.
#include "records/period_report.h"

#include <gtest/gtest.h>

#include "records/closing_report_step.h"
#include "records/closing_texts.h"
#include "records/records_state.h"
#include "records/register_records.h"
#include "tests/support/app_fixture.h"

namespace pomi {
namespace {

// frame runs only the closing screen's step of the update. cached gives the loaded report's
// address, or null when nothing is cached, so a changed address shows a reload.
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
    // The data part of the key comes from the store's data stamp and the lists' generation.
    const auto data_key = [&] { return report_data_key(store().data_stamp(), app().lists.data_generation); };
    app().ui.screen = Screen::Closing;
    frame();
    const PeriodReport* first = cached();
    ASSERT_NE(first, nullptr);
    // The key is from|to|data. The period starts as the single day 2026-12-11.
    EXPECT_EQ(records().report_cache->key, "2026-12-11|2026-12-11|" + data_key());
    EXPECT_TRUE(first->days.empty());  // a single day reads no daily totals

    frame();
    EXPECT_EQ(cached(), first);  // nothing changed: nothing read

    records().closing_period = ClosingPeriod::Week;
    frame();
    const PeriodReport* week = cached();
    ASSERT_NE(week, first);
    // The week of 12-11 is Monday 12-07 to Sunday 12-13. The 21 characters are the two dates and
    // the bar between them.
    EXPECT_EQ(records().report_cache->key.substr(0, 21), "2026-12-07|2026-12-13");
    EXPECT_EQ(week->days.size(), 7u);

    // Re-reading the lists leaves the data key unchanged, so the report stays.
    app().refresh_lists();  // the lists read again, the records unchanged
    frame();
    EXPECT_EQ(cached(), week);

    park_car("1234", "2026-12-11 09:00:00");  // written by the program
    frame();
    const PeriodReport* after_entry = cached();
    ASSERT_NE(after_entry, week);
    EXPECT_EQ(records().report_cache->key, "2026-12-07|2026-12-13|" + data_key());
    // days[4] is Friday 12-11, the fifth day from Monday.
    EXPECT_EQ(after_entry->days[4].in_cnt, 1);

    {  // written by another connection to the file
        Result<sql::Db> other = sql::Db::open(store().database_path());
        ASSERT_TRUE(other.has_value()) << other.error().text();
        ASSERT_TRUE(other->exec("UPDATE parks SET memo='x'").has_value());
    }
    frame();
    EXPECT_EQ(cached(), after_entry);  // frames read no data stamp
    app().refresh_if_changed();        // the periodic refresh does
    frame();
    EXPECT_NE(cached(), after_entry);
}

TEST_F(PeriodReportTest, LeavingTheScreenGivesTheReportBackAndReturningReadsItAgain) {
    app().ui.screen = Screen::Closing;
    records().closing_period = ClosingPeriod::Month;
    frame();
    ASSERT_NE(cached(), nullptr);
    app().ui.screen = Screen::Search;
    frame();
    // Leaving the closing screen empties the cache, so coming back reloads the report for the
    // period still chosen.
    EXPECT_FALSE(records().report_cache);
    app().ui.screen = Screen::Closing;
    frame();
    ASSERT_NE(cached(), nullptr);
    EXPECT_EQ(records().report_cache->key.substr(0, 21), "2026-12-01|2026-12-31");
}

TEST_F(PeriodReportTest, KeyNamesThePeriodAndTheStateOfTheData) {
    EXPECT_EQ(period_report_key("2026-12-01", "2026-12-31", "7.3"), "2026-12-01|2026-12-31|7.3");
    EXPECT_EQ(report_data_key(DataStamp{7, 3}, 42), "7.3");
    // With no stamp, the lists' generation stands in, marked with "g".
    EXPECT_EQ(report_data_key(std::nullopt, 42), "g42");  // unknown: read again after every refresh
}

TEST_F(PeriodReportTest, ReportHoldsTheStoresAndTheFirstDaysClosing) {
    park_car("1234", "2026-12-11 09:00:00");
    const PeriodReport report = load_period_report(store(), "2026-12-11", "2026-12-11");
    ASSERT_FALSE(report.stores.empty());
    std::int64_t entries = 0;
    for (const StoreSummary& row : report.stores) entries += row.in_cnt;
    EXPECT_EQ(entries, 1);
    // No closing has been recorded for the day.
    EXPECT_FALSE(report.closing.has_value());
}

TEST_F(PeriodReportTest, ReportCountsEveryCorrectionAndHoldsTheFortyTheScreenLists) {
    const Park car = park_car("1234", "2026-12-11 09:00:00");
    // All 41 rows are counted, but only kCorrectionLines are kept, oldest first. The last kept row
    // has before "39", so the newest, "40", is the one left out.
    for (int i = 0; i < 41; ++i)
        store().audit(kWhoDesk, "위치 변경", car.id, std::to_string(i), std::to_string(i + 1), "");
    const PeriodReport report = load_period_report(store(), "2026-12-11", "2026-12-11");
    EXPECT_EQ(report.correction_count, 41);
    ASSERT_EQ(report.corrections.size(), kCorrectionLines);
    EXPECT_EQ(report.corrections.front().before, "0");  // oldest first
    EXPECT_EQ(report.corrections.back().before, "39");
    EXPECT_EQ(report.corrections.back().last4, "1234");
}

}  // namespace
}  // namespace pomi
