/*
 * Checks the bytes of the closing CSV exports. The day file holds per-store totals, an empty line,
 * then the day's records, newest entry first. The week or month file holds per-day totals, an
 * empty line, then per-store totals. fill() seeds a store whose name holds a comma so that quoting
 * shows, and the tests compare whole files against BOM-prefixed text, then reparse some of them
 * with python_csv_rows.
 */
#include "records/closing_csv.h"

#include <gtest/gtest.h>

#include "csv_reader.h"
#include "records/csv_exports.h"
#include "records/record_csv.h"
#include "tests/store/park_rows.h"
#include "tests/store/store_fixture.h"

namespace pomi::test {
namespace {

using namespace std::chrono;

// The UTF-8 byte order mark that every expected file starts with.
constexpr const char* kBom = "\xEF\xBB\xBF";

class ClosingCsvTest : public StoreTest {
protected:
    // A subfolder of the fixture's temporary directory, which the export functions write into.
    std::filesystem::path folder() const { return dir.path() / "장표"; }

    // 2026-11-22: a settled exit (edited), a full discount at a store whose
    // name holds a comma, a car still parked; 2026-11-21: one exit at 패션.
    void fill() {
        FeePolicy policy;
        policy.name = "가,나";
        // The new store comes after the three default stores, so its line is last in each store
        // part. Its comma makes the writer quote it as "가,나".
        auto id = s().insert_store(policy, 4, 0x336699);
        ASSERT_TRUE(id.has_value()) << id.error().text();
        comma_store = *id;

        ParkRow r1;
        // Every other field keeps its ParkRow default: 1234, 공예관, 09:00 to 10:00, 60 minutes,
        // 4000. edited puts 예 in the 고침 column.
        r1.edited = true;
        id1 = insert_park_row(db(), r1);

        ParkRow r2;
        r2.last4 = "2222";
        r2.plate = "22가 2222";
        r2.store_id = comma_store;
        r2.store_name = "가,나";
        r2.in_at = "2026-11-22 10:00:00";
        r2.out_at = "2026-11-22 10:30:00";
        r2.park_min = 30;
        r2.fee_before = 2000;
        r2.discount_amt = 2000;
        r2.fee_after = 0;
        r2.full = true;
        // The discount's name is what lands in the 할인내역 column.
        r2.discounts = R"([{"name":"업무협의","full":true,"minutes":0}])";
        id2 = insert_park_row(db(), r2);

        // A car still parked counts as an entry but not an exit, which gives 공예관 two entries and
        // one exit.
        id3 = insert_park_row(db(), parked("2026-11-22 11:00:00", "1111"));

        ParkRow r4;
        r4.last4 = "4444";
        r4.plate = "44가 4444";
        // This row is on the 21st, so it stays out of the 22nd's day file but shows in the week.
        r4.store_id = 2;
        r4.store_name = "패션";
        r4.in_at = "2026-11-21 08:00:00";
        r4.out_at = "2026-11-21 09:30:00";
        r4.park_min = 90;
        r4.fee_before = r4.fee_after = 5000;
        insert_park_row(db(), r4);
    }

    // The ids are kept because each record line of the day file starts with its ticket number.
    std::int64_t comma_store = 0, id1 = 0, id2 = 0, id3 = 0;
};

// 공예관's average and longest are both 60. The parked car's 0 minutes do not enter them; if they
// did, the average would be 30.
TEST_F(ClosingCsvTest, DayFileHoldsTheStoreLinesTheEmptyLineAndTheDaysRecords) {
    fill();
    auto written = export_day_csv(s(), folder(), "2026-11-22");
    ASSERT_TRUE(written.has_value()) << written.error().text();
    EXPECT_EQ(*written, folder() / "일마감_2026-11-22.csv");
    const std::string n1 = std::to_string(id1), n2 = std::to_string(id2), n3 = std::to_string(id3);
    EXPECT_EQ(file_bytes(*written),
              std::string(kBom) +
                  "매장,입차,출차,할인전,할인,받은돈,할인건,전액,평균주차분,가장긴분\n"
                  "공예관,2,1,4000,0,4000,0,0,60,60\n"
                  "패션,0,0,0,0,0,0,0,0,0\n"
                  "외부주차,0,0,0,0,0,0,0,0,0\n"
                  "\"가,나\",1,1,2000,2000,0,1,1,30,30\n"
                  "\n"
                  "티켓,끝번호,전체번호,상태,매장,위치,입차,출차,주차분,기본,추가,할인전,할인,받은돈,할인내역,전액사유,고침\n" +
                  n3 + ",1111,12가 1111,주차 중,공예관,,2026-11-22 11:00:00,,0,0,0,0,0,0,,,\n" + n2 +
                  ",2222,22가 2222,출차,\"가,나\",,2026-11-22 10:00:00,2026-11-22 10:30:00,30,0,0,2000,2000,0,"
                  "업무협의,,\n" +
                  n1 + ",1234,12가 1234,출차,공예관,,2026-11-22 09:00:00,2026-11-22 10:00:00,60,0,0,4000,0,4000,,,예\n");

    // Reparses the file as a standard CSV reader would. That gives 10 rows: a header, 4 stores,
    // the empty line, a header and 3 records.
    const CsvRows rows = python_csv_rows(*written);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[4][0], "가,나");
    EXPECT_TRUE(rows[5].empty());  // the empty line between the two parts
    EXPECT_EQ(rows[6].size(), 17u);
}

// With no rows inserted, the store part has only the three default stores, all zero, and the
// record part is just kParkCsvHeader.
TEST_F(ClosingCsvTest, DayFileOfADayWithoutRecords) {
    auto written = export_day_csv(s(), folder(), "2026-12-11");
    ASSERT_TRUE(written.has_value()) << written.error().text();
    EXPECT_EQ(written->filename().string(), "일마감_2026-12-11.csv");
    EXPECT_EQ(file_bytes(*written), std::string(kBom) +
                                        "매장,입차,출차,할인전,할인,받은돈,할인건,전액,평균주차분,가장긴분\n"
                                        "공예관,0,0,0,0,0,0,0,0,0\n"
                                        "패션,0,0,0,0,0,0,0,0,0\n"
                                        "외부주차,0,0,0,0,0,0,0,0,0\n"
                                        "\n" +
                                        std::string(kParkCsvHeader));
}

// The 20th falls in the week from Monday the 16th to Sunday the 22nd, and the file name carries
// both ends. For the 22nd, the average is 45 = (60 + 30) / 2 over its two exits.
TEST_F(ClosingCsvTest, PeriodFileHoldsTheDayLinesTheEmptyLineAndTheStoreLines) {
    fill();
    auto written = export_period_csv(s(), folder(), ClosingPeriod::Week, 2026y / 11 / 20);
    ASSERT_TRUE(written.has_value()) << written.error().text();
    EXPECT_EQ(written->filename().string(), "주마감_2026-11-16_2026-11-22.csv");
    EXPECT_EQ(file_bytes(*written), std::string(kBom) +
                                        "날짜,입차,출차,할인전,할인,받은돈,전액,평균주차분\n"
                                        "2026-11-16,0,0,0,0,0,0,0\n"
                                        "2026-11-17,0,0,0,0,0,0,0\n"
                                        "2026-11-18,0,0,0,0,0,0,0\n"
                                        "2026-11-19,0,0,0,0,0,0,0\n"
                                        "2026-11-20,0,0,0,0,0,0,0\n"
                                        "2026-11-21,1,1,5000,0,5000,0,90\n"
                                        "2026-11-22,3,2,6000,2000,4000,1,45\n"
                                        "\n"
                                        "매장,입차,출차,할인전,할인,받은돈,할인건,전액\n"
                                        "공예관,2,1,4000,0,4000,0,0\n"
                                        "패션,1,1,5000,0,5000,0,0\n"
                                        "외부주차,0,0,0,0,0,0,0\n"
                                        "\"가,나\",1,1,2000,2000,0,1,1\n");

    auto month = export_period_csv(s(), folder(), ClosingPeriod::Month, 2026y / 2 / 14);
    ASSERT_TRUE(month.has_value()) << month.error().text();
    EXPECT_EQ(month->filename().string(), "월마감_2026-02-01_2026-02-28.csv");
    // February 2026 has 28 days, and every day gets a line even with no records: 1 + 28 + 1 + 1 +
    // 4 = 35 rows.
    EXPECT_EQ(python_csv_rows(*month).size(), 1u + 28u + 1u + 1u + 4u);
}

TEST(CsvExportOf, ExactTagsPickSearchAndDayAndAnyOtherThePeriod) {
    EXPECT_EQ(csv_export_of("search"), CsvExport::Search);
    EXPECT_EQ(csv_export_of("day"), CsvExport::Day);
    // Only the exact tags match. Case, trailing spaces and the empty tag all fall through to
    // Period.
    for (const char* other : {"period", "", "Day", "search "}) EXPECT_EQ(csv_export_of(other), CsvExport::Period) << other;
}

}  // namespace
}  // namespace pomi::test
