// The closing screen's report: read once per period and data generation.
#include "app/period_report.h"

#include <gtest/gtest.h>

#include "app/panels.h"
#include "tests/app/desk_app_fixture.h"
#include "tests/app/plain_context.h"

namespace pomi {
namespace {

// Draws the panels into a bare context so the closing screen fills or reuses
// app().ui.report_cache, whose report pointer shows whether a new read happened.
class PeriodReportTest : public test::DeskAppTest {
protected:
    void frame() { ui_.bare_frame([&] { draw_panels(app()); }); }
    const PeriodReport* cached() const {
        return app_->ui.report_cache ? app_->ui.report_cache->report.get() : nullptr;
    }

    testing::PlainContext ui_;
};

TEST_F(PeriodReportTest, LoadedWhenThePeriodOrTheDataChangesAndNotOtherwise) {
    app().ui.screen = Screen::Closing;
    frame();
    const PeriodReport* first = cached();
    ASSERT_NE(first, nullptr);
    // The key joins start day, end day and data generation with '|', so a change in any of the
    // three forces a new read.
    EXPECT_EQ(app().ui.report_cache->key,
              "2026-12-11|2026-12-11|" + std::to_string(app().lists.data_generation));
    EXPECT_TRUE(first->days.empty());  // a single day reads no daily totals

    frame();
    EXPECT_EQ(cached(), first);  // nothing changed: nothing read

    app().ui.closing_period = ClosingPeriod::Week;
    frame();
    ASSERT_NE(cached(), first);
    // The first 21 characters are the two 10-character dates and the separator between them,
    // leaving out the generation.
    EXPECT_EQ(app().ui.report_cache->key.substr(0, 21), "2026-12-07|2026-12-13");
    EXPECT_EQ(cached()->days.size(), 7u);

    // Refreshing the lists drops the cached report at once; the next frame reads it again under
    // the new generation.
    app().refresh_lists();
    EXPECT_EQ(cached(), nullptr);
    frame();
    EXPECT_NE(cached(), nullptr);
    EXPECT_EQ(app().ui.report_cache->key,
              "2026-12-07|2026-12-13|" + std::to_string(app().lists.data_generation));
}

TEST_F(PeriodReportTest, ReportHoldsTheStoresAndTheFirstDaysClosing) {
    park_car("1234", "2026-12-11 09:00:00");
    // A one-day period with one parked car: its store rows count one entry, and no closing is
    // recorded yet.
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
