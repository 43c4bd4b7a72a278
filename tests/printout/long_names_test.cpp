// Every printout keeps its lines within the paper's 42 columns when a store name
// is as long as the name bound allows: names are cut, amounts and times never,
// and a label keeps a space before its value.
#include <gtest/gtest.h>

#include "core/src/clock.h"
#include "core/src/text.h"
#include "core/src/typed_limits.h"
#include "printout/car_layouts.h"
#include "printout/closing_layouts.h"
#include "printout/columns.h"
#include "printout_text.h"

namespace pomi {
namespace {

using testing::lines_of;
using testing::spaces;

// 20 syllables, the most a store name may have: 40 columns.
std::string longest_name() {
    std::string name;
    for (int i = 0; i < 4; ++i) name += "포미빌딩";
    name += "지하식당";
    EXPECT_EQ(char_count(name), kMaxNameChars);
    return name;
}

const ShopTexts kShop{"포미 주차장", ""};

Park long_named_car() {
    Park p;
    p.id = 12345;
    p.last4 = "1234";
    p.plate = "12가1234";
    p.status = ParkStatus::Out;
    p.store_name = longest_name();
    p.loc_short = "지하이층주차장동편";
    p.in_at = "2026-12-14 10:09:00";
    p.out_at = "2026-12-14 18:40:00";
    p.park_min = 511;
    p.fee_base = 2000;
    p.fee_extra = 10'000'000;
    p.discount_amt = 2000;
    p.fee_after = 10'000'000;
    p.discounts = {{longest_name(), false, 90}, {longest_name(), true, 0}};
    return p;
}

StoreSummary long_named_store() {
    StoreSummary s;
    s.name = longest_name();
    s.in_cnt = 1234;
    s.out_cnt = 1230;
    s.discount_amt = 12'345'000;
    s.fee_after = 98'765'000;
    return s;
}

class LongNames : public ::testing::Test {
protected:
    void SetUp() override { clock::set_fixed(*clock::wall_from_local("2026-12-14 23:10:44")); }
    void TearDown() override { clock::use_system(); }
};

void expect_within_paper(const Printout& printout, const char* what) {
    for (const PrintLine& line : printout)
        EXPECT_LE(display_width(line.text), kLineColumns) << what << ": " << line.text;
}

TEST_F(LongNames, EveryLayoutKeeps42Columns) {
    const Park car = long_named_car();
    const std::vector<Park> cars{car, car};
    expect_within_paper(layout_entry_ticket(car, kShop), "ticket");
    expect_within_paper(layout_receipt(car, kShop, true), "receipt");
    expect_within_paper(layout_park_list("2026-12-14", cars, kShop), "park list");
    expect_within_paper(layout_closing_summary("2026-12-14", {long_named_store()}, cars, cars, cars, true, 2, kShop),
                        "day summary");
    expect_within_paper(layout_period_summary("월 마감", "2026년 12월", {long_named_store()}, {}, kShop),
                        "period summary");
}

TEST_F(LongNames, NamesAreCutAndFiguresStayWhole) {
    const Park car = long_named_car();
    // The name cut to the 37 columns the label leaves: 18 syllables.
    const std::string name18 = fit_columns(longest_name(), 36);
    EXPECT_EQ(display_width(name18), 36u);
    const auto ticket = lines_of(layout_entry_ticket(car, kShop));
    EXPECT_EQ(ticket[5], "L-- 매장  " + name18);
    EXPECT_EQ(ticket[6], "L-- 위치" + spaces(20) + "지하이층주차장동편");

    const auto receipt = lines_of(layout_receipt(car, kShop, false));
    EXPECT_EQ(receipt[6], "L-- 매장  " + name18);
    EXPECT_EQ(receipt[14], "L--   · " + fit_columns(longest_name(), 38 - 11) + " 1시간 30분");
    EXPECT_EQ(receipt[15], "L--   · " + fit_columns(longest_name(), 38 - 7) + " (전액)");

    // The day summary's store row keeps its four columns; the name gives way to wide figures.
    const auto day = lines_of(layout_closing_summary("2026-12-14", {long_named_store()}, {car}, {}, {}, false, 0, kShop));
    EXPECT_EQ(day[5], "L-- " + fit_columns(longest_name(), 9) + "  1234/1230 12,345,000  98,765,000");
    // The hand-over line keeps its time at the end, after a space.
    EXPECT_EQ(day.at(12), "L--  1234 티켓12345 " + fit_columns(longest_name(), 20) + " 10:09");

    const auto period = lines_of(layout_period_summary("월 마감", "2026년 12월", {long_named_store()}, {}, kShop));
    EXPECT_EQ(period[3], "L-- " + fit_columns(longest_name(), 22) + " 1230대 98,765,000원");
}

TEST_F(LongNames, ShortNamesKeepTheirColumns) {
    StoreSummary s = long_named_store();
    s.name = "공예관";
    s.in_cnt = 3;
    s.out_cnt = 2;
    s.discount_amt = 1000;
    s.fee_after = 5000;
    const auto day = lines_of(layout_closing_summary("2026-12-14", {s}, {}, {}, {}, false, 0, kShop));
    EXPECT_EQ(day[5], "L-- 공예관" + spaces(6) + spaces(5) + "3/2" + spaces(5) + "1,000" + spaces(7) + "5,000");
}

TEST_F(LongNames, VoucherNameThatSaysItsMinutesIsNotRepeated) {
    Park car = long_named_car();
    car.discounts = {{"할인권 1시간", false, 60}, {"할인권 11시간", false, 60}, {"1시간", false, 60}};
    const auto receipt = lines_of(layout_receipt(car, kShop, false));
    EXPECT_EQ(receipt[14], "L--   · 할인권 1시간");
    EXPECT_EQ(receipt[15], "L--   · 할인권 11시간 1시간");
    EXPECT_EQ(receipt[16], "L--   · 1시간");
}

}  // namespace
}  // namespace pomi
