/*
 * Tests the CSV export of parking records: when csv_field quotes a value, the exact header and
 * rows parks_to_csv writes, and a round trip through a file read back by Python's csv module.
 * settled_car builds a settled record with three discounts, and each test changes only the fields
 * it needs. The round trip shows that commas, quotes, blanks and line breaks inside fields come
 * back unchanged after a spreadsheet-style import.
 */
#include "records/record_csv.h"

#include <gtest/gtest.h>

#include "csv_reader.h"
#include "records/report_files.h"
#include "tests/store/store_fixture.h"

namespace pomi::test {
namespace {

// A field is quoted only when it holds a comma, a quote, CR or LF, and quotes inside it are
// doubled. Blanks at the ends never cause quoting.
TEST(CsvField, QuotesCommasQuotesAndLineBreaksOnly) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"", ""},
        {"12가 3456", "12가 3456"},
        {"  공예관 ", "  공예관 "},  // blanks at the ends stay, unquoted
        {"12가,3456", "\"12가,3456\""},
        {"공\"예\"관", "\"공\"\"예\"\"관\""},
        {"\"", "\"\"\"\""},
        {"줄\n바꿈", "\"줄\n바꿈\""},
        {"줄\r바꿈", "\"줄\r바꿈\""},
        {"a,\"b\"\r\n", "\"a,\"\"b\"\"\r\n\""},
    };
    for (const auto& c : cases) EXPECT_EQ(csv_field(c.text), c.field) << c.text;
}

Park settled_car() {
    Park p;
    p.id = 17;
    p.last4 = "3456";
    p.plate = "12가 3456";
    p.status = ParkStatus::Out;
    p.store_name = "패션";
    p.loc_short = "지하";
    p.in_at = "2026-11-22 09:05:00";
    p.out_at = "2026-11-22 11:20:30";
    p.park_min = 135;
    p.fee_base = 5000;
    p.fee_extra = 8000;
    p.fee_before = 13000;
    p.discount_amt = 12000;
    p.fee_after = 1000;
    p.discounts = {{"할인권 1시간", false, 60}, {"할인권 1시간", false, 60}, {"할인권 1시간", false, 60}};
    return p;
}

TEST(ParksToCsv, WritesTheHeaderAndSeventeenFieldsPerRecord) {
    // With no records the output is the header alone.
    EXPECT_EQ(parks_to_csv({}), kParkCsvHeader);

    Park parked;
    parked.id = 18;
    parked.last4 = "0001";
    parked.plate = "0001";
    parked.store_name = "공예관";
    parked.in_at = "2026-11-22 10:00:00";

    Park full = settled_car();
    full.id = 19;
    full.discounts = {{"업무협의", true, 0}, {"확인증", false, -30}};
    full.full_discount = true;
    full.full_reason = "관리실 요청";
    full.fee_after = -500;
    full.edited = true;

    // Every row has 17 fields and the status is written as words. A parked car has empty location,
    // exit and discount fields and zeros for the numbers. Discounts are joined with " / ", and -30
    // minutes shows as "-30분". The last two fields hold the full-discount reason and "예" for the
    // car that is both edited and fully discounted.
    EXPECT_EQ(parks_to_csv({settled_car(), parked, full}),
              std::string(kParkCsvHeader) +
                  "17,3456,12가 3456,출차,패션,지하,2026-11-22 09:05:00,2026-11-22 11:20:30,135,5000,8000,"
                  "13000,12000,1000,할인권 1시간 60분 / 할인권 1시간 60분 / 할인권 1시간 60분,,\n"
                  "18,0001,0001,주차 중,공예관,,2026-11-22 10:00:00,,0,0,0,0,0,0,,,\n"
                  "19,3456,12가 3456,출차,패션,지하,2026-11-22 09:05:00,2026-11-22 11:20:30,135,5000,8000,"
                  "13000,12000,-500,업무협의 / 확인증 -30분,관리실 요청,예\n");
}

TEST(ParksToCsv, ASpreadsheetReadsEveryAwkwardFieldBack) {
    Park odd = settled_car();
    odd.plate = "12가,3456";
    odd.store_name = "공\"예\"관";
    odd.loc_short = " 지하 ";
    odd.full_reason = "첫 줄\r\n둘째 줄";
    // The memo is not one of the columns.
    odd.memo = "memo is not exported";
    Park lf = settled_car();
    lf.id = 20;
    lf.full_reason = "줄\n바꿈";
    lf.status = ParkStatus::Handover;
    lf.out_at.reset();

    TempDir dir;
    auto written = write_report_file(dir.path(), "records.csv", parks_to_csv({odd, lf}));
    ASSERT_TRUE(written.has_value()) << written.error().text();
    const CsvRows rows = python_csv_rows(*written);
    // The file reads back as the header and two records, and reading with "utf-8-sig" strips the
    // byte-order mark.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].front(), "티켓");  // the byte-order mark is not part of the first field
    EXPECT_EQ(rows[0].size(), 17u);
    const std::vector<std::string> first = {
        "17", "3456", "12가,3456", "출차", "공\"예\"관", " 지하 ", "2026-11-22 09:05:00", "2026-11-22 11:20:30",
        "135", "5000", "8000", "13000", "12000", "1000",
        "할인권 1시간 60분 / 할인권 1시간 60분 / 할인권 1시간 60분", "첫 줄\r\n둘째 줄", ""};
    EXPECT_EQ(rows[1], first);
    ASSERT_EQ(rows[2].size(), 17u);
    // A handover car without out_at gets its status words and an empty exit field, and an LF
    // inside a field survives.
    EXPECT_EQ(rows[2][3], "보안실 인계");
    EXPECT_EQ(rows[2][7], "");
    EXPECT_EQ(rows[2][15], "줄\n바꿈");
}

}  // namespace
}  // namespace pomi::test
