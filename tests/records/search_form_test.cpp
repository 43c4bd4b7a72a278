/*
 * Checks the search form's logic that needs no screen: the six quick date ranges worked out from a
 * given day, how check_search_form turns typed period fields and combo positions into a
 * SearchFilter or into one error, and the faces and values the store, discount and status combos
 * show. Every check passes today in explicitly, so no result depends on the clock. The store list
 * is built here with one inactive store, to show that positions still count it.
 */
#include "records/search_form.h"

#include <gtest/gtest.h>

#include "core/src/calendar.h"

namespace pomi {

// Lets gtest print a QuickRange as its label and range in failure messages; it sits in pomi so
// argument-dependent lookup finds it.
inline void PrintTo(const QuickRange& r, std::ostream* os) { *os << r.label << " " << r.from << "~" << r.to; }

namespace {

using namespace std::chrono;

TEST(QuickRanges, FromAnyDayAMondayTheFirstAndJanuary) {
    using R = std::array<QuickRange, 6>;
    // The days are chosen at the edges: midweek, a Monday where this week is one day, the 1st of a
    // leap March, and New Year's Day where last week and last month fall in the year before. For
    // example, from Thursday 2026-11-19 this week starts three days back on Monday 11-16, and last
    // week runs from 11-09 to 11-15.
    const struct {
        year_month_day today;
        R want;
    } cases[] = {
        {2026y / 11 / 19,  // a Thursday
         R{{{"오늘", "2026-11-19", "2026-11-19"},
            {"어제", "2026-11-18", "2026-11-18"},
            {"이번 주", "2026-11-16", "2026-11-19"},
            {"지난주", "2026-11-09", "2026-11-15"},
            {"이번 달", "2026-11-01", "2026-11-19"},
            {"지난달", "2026-10-01", "2026-10-31"}}}},
        {2026y / 3 / 9,  // a Monday: this week is that day alone
         R{{{"오늘", "2026-03-09", "2026-03-09"},
            {"어제", "2026-03-08", "2026-03-08"},
            {"이번 주", "2026-03-09", "2026-03-09"},
            {"지난주", "2026-03-02", "2026-03-08"},
            {"이번 달", "2026-03-01", "2026-03-09"},
            {"지난달", "2026-02-01", "2026-02-28"}}}},
        {2024y / 3 / 1,  // the 1st: this month is that day alone; a leap February before it
         R{{{"오늘", "2024-03-01", "2024-03-01"},
            {"어제", "2024-02-29", "2024-02-29"},
            {"이번 주", "2024-02-26", "2024-03-01"},
            {"지난주", "2024-02-19", "2024-02-25"},
            {"이번 달", "2024-03-01", "2024-03-01"},
            {"지난달", "2024-02-01", "2024-02-29"}}}},
        {2026y / 1 / 1,  // January: last month is December of the year before
         R{{{"오늘", "2026-01-01", "2026-01-01"},
            {"어제", "2025-12-31", "2025-12-31"},
            {"이번 주", "2025-12-29", "2026-01-01"},
            {"지난주", "2025-12-22", "2025-12-28"},
            {"이번 달", "2026-01-01", "2026-01-01"},
            {"지난달", "2025-12-01", "2025-12-31"}}}},
    };
    // Each failure names its day, so a broken case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(quick_ranges(c.today), c.want) << date_text(c.today);
}

// Three stores with ids 10, 11 and 12; the third is inactive, which shows that it still keeps its
// position in the store combo.
std::vector<StoreRow> three_stores() {
    std::vector<StoreRow> stores(3);
    const char* names[] = {"공예관", "패션", "숨은 매장"};
    for (int i = 0; i < 3; ++i) {
        stores[i].id = 10 + i;
        stores[i].policy.name = names[i];
    }
    stores[2].active = false;
    return stores;
}

// A fixed today, so a four-digit entry like 1122 reads as 2026-11-22.
constexpr year_month_day kToday = 2026y / 11 / 22;

TEST(CheckSearchForm, PeriodFieldsAreCheckedAndWrittenBack) {
    // Each case holds the typed fields and either the filter dates and the fields as written back,
    // or the expected error; a null error means the check must succeed.
    const struct {
        const char* name;
        const char* from;
        const char* to;
        // Expected: the filter's dates and the fields afterwards, or the error.
        const char* filter_from;
        const char* filter_to;
        const char* shown_from;
        const char* shown_to;
        const char* error;
    } cases[] = {
        {"both blank", "", "  ", "", "", "", "  ", nullptr},
        {"start alone: one day", "1122", "", "2026-11-22", "2026-11-22", "2026-11-22", "2026-11-22", nullptr},
        {"both, any accepted form", "261101", "2026-11-22", "2026-11-01", "2026-11-22", "2026-11-01", "2026-11-22",
         nullptr},
        {"blank start keeps what was typed", " ", "1122", "", "2026-11-22", " ", "1122", nullptr},
        {"start after end is not refused", "1122", "1101", "2026-11-22", "2026-11-01", "2026-11-22", "2026-11-01",
         nullptr},
        {"30 February", "0230", "", nullptr, nullptr, nullptr, nullptr, kFromDateError},
        {"month 13", "1301", "", nullptr, nullptr, nullptr, nullptr, kFromDateError},
        {"month 00", "0000", "", nullptr, nullptr, nullptr, nullptr, kFromDateError},
        {"three digits", "122", "", nullptr, nullptr, nullptr, nullptr, kFromDateError},
        {"five digits", "12345", "", nullptr, nullptr, nullptr, nullptr, kFromDateError},
        {"no digits", "어제", "", nullptr, nullptr, nullptr, nullptr, kFromDateError},
        {"bad end", "1122", "0230", nullptr, nullptr, nullptr, nullptr, kToDateError},
        {"bad end, blank start", "", "12345", nullptr, nullptr, nullptr, nullptr, kToDateError},
        {"a bad start hides a bad end", "1301", "0000", nullptr, nullptr, nullptr, nullptr, kFromDateError},
    };
    for (const auto& c : cases) {
        SearchForm form;
        form.typed_from = c.from;
        form.typed_to = c.to;
        // No stores are passed, since only the period is checked here.
        const Result<CheckedSearch> checked = check_search_form(form, {}, kToday);
        // A refused form has no filter, so only its error text is compared.
        if (c.error) {
            ASSERT_FALSE(checked.has_value()) << c.name;
            EXPECT_EQ(checked.error().text(), c.error) << c.name;
            continue;
        }
        // The message that reads error() is only built when the assertion fails, so a successful
        // result never has its error read.
        ASSERT_TRUE(checked.has_value()) << c.name << ": " << checked.error().text();
        EXPECT_EQ(checked->filter.from, c.filter_from) << c.name;
        EXPECT_EQ(checked->filter.to, c.filter_to) << c.name;
        EXPECT_EQ(checked->typed_from, c.shown_from) << c.name;
        EXPECT_EQ(checked->typed_to, c.shown_to) << c.name;
    }
}

TEST(CheckSearchForm, FourDigitDatesTakeTodaysYear) {
    SearchForm form{.typed_from = "0105"};
    // On 2027-01-01, 0105 takes the year 2027.
    EXPECT_EQ(check_search_form(form, {}, 2027y / 1 / 1)->filter.from, "2027-01-05");
    form.typed_from = "0229";
    // 0229 is refused while today's year, 2026, has no 29 February...
    EXPECT_FALSE(check_search_form(form, {}, 2026y / 3 / 1).has_value());
    // ...and accepted in 2028, a leap year.
    EXPECT_EQ(check_search_form(form, {}, 2028y / 3 / 1)->filter.from, "2028-02-29");
}

TEST(CheckSearchForm, ChoicesBecomeConditions) {
    const std::vector<StoreRow> stores = three_stores();
    // Combo positions count from 1 over their lists, and 0 means all. Store position n picks
    // stores[n-1] whether it is active or not. Status positions 1 to 4 give In, Out, Void and
    // Handover. Any position past its list leaves that condition unset.
    const struct {
        const char* name;
        SearchForm form;
        SearchFilter want;
    } cases[] = {
        {"nothing chosen", {}, {}},
        {"text kept as typed", {.text = " 1234 "}, {.text = " 1234 "}},
        {"check boxes and discount",
         {.by_out = true, .edited_only = true, .discount = DiscountFilter::FullOnly},
         {.by_out = true, .edited_only = true, .discount = DiscountFilter::FullOnly}},
        {"first store", {.store_index = 1}, {.store_id = 10}},
        {"hidden store at its position", {.store_index = 3}, {.store_id = 12}},
        {"a position beyond the list searches every store", {.store_index = 4}, {}},
        {"status parked", {.status_index = 1}, {.status = ParkStatus::In}},
        {"status settled", {.status_index = 2}, {.status = ParkStatus::Out}},
        {"status cancelled", {.status_index = 3}, {.status = ParkStatus::Void}},
        {"status handed over", {.status_index = 4}, {.status = ParkStatus::Handover}},
        {"status beyond the list", {.status_index = 5}, {}},
    };
    for (const auto& c : cases) {
        // Every choice here is valid, so the check must succeed; the whole filter is compared, so
        // no other condition may be set.
        const Result<CheckedSearch> checked = check_search_form(c.form, stores, kToday);
        ASSERT_TRUE(checked.has_value()) << c.name;
        EXPECT_EQ(checked->filter, c.want) << c.name;
    }
}

TEST(SearchChoices, ComboFacesAndValues) {
    const std::vector<StoreRow> stores = three_stores();
    // Position 0 is the every-store face, 2 is the second store, and 4 is past the three stores
    // and shows nothing.
    EXPECT_EQ(store_choice_face(0, stores), "매장 전체");
    EXPECT_EQ(store_choice_face(2, stores), "패션");
    EXPECT_EQ(store_choice_face(4, stores), "");
    EXPECT_EQ(discount_choice(0), DiscountFilter::Any);
    EXPECT_EQ(discount_choice(1), DiscountFilter::NoDiscount);
    EXPECT_EQ(discount_choice(2), DiscountFilter::WithDiscount);
    EXPECT_EQ(discount_choice(3), DiscountFilter::FullOnly);
    // Starts at 1, since position 0 is not a status; each later face must equal its status's own
    // label, and status_choice must give a value for it.
    for (std::size_t i = 1; i < kStatusChoices.size(); ++i)
        EXPECT_STREQ(park_status_label(*status_choice(i)), kStatusChoices[i]);
}

}  // namespace
}  // namespace pomi
