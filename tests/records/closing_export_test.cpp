// The closing screen's CSV files as bytes: the day file (per-store lines, an
// empty line, the day's records) and the week's file (per-day lines, an
// empty line, per-store lines), written into the reports folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "records/closing_actions.h"
#include "records/records_state.h"
#include "records/register_records.h"
#include "tests/store/park_rows.h"
#include "tests/support/app_fixture.h"
#include "tests/support/store_access.h"

namespace pomi {
namespace {

class ClosingExport : public test::AppFixture {
protected:
    // Registers the records feature so that export_closing_csv has its actions available.
    void register_features(Registry& registry) override { register_records(registry); }

    void SetUp() override {
        // Returns early when the base setup failed fatally, so the inserts below never run against
        // a broken app.
        AppFixture::SetUp();
        if (HasFatalFailure()) return;
        // Pointing USERPROFILE into the test directory puts the reports folder under it, as
        // reports() expects.
        setenv("USERPROFILE", (dir_ / "profile").c_str(), 1);
        // Renaming store 1 with a comma makes every store and record cell for it come out quoted.
        ASSERT_TRUE(test::store_db(store()).exec("UPDATE stores SET name='공예,관' WHERE id=1"));
        test::ParkRow out;  // 1: settled on the 11th
        out.store_name = "공예,관";
        out.in_at = "2026-12-11 09:00:00";
        out.out_at = "2026-12-11 10:00:00";
        test::insert_park_row(test::store_db(store()), out);
        // The hand-over shows as 보안실 인계. Its empty plate leaves the 전체번호 cell empty, and the
        // missing exit time leaves 출차 empty.
        test::ParkRow handed = out;  // 2: handed over on the 11th
        handed.status = "handover";
        handed.last4 = "5678";
        handed.plate = "";
        handed.in_at = "2026-12-11 11:00:00";
        handed.out_at.reset();
        handed.park_min = handed.fee_before = handed.fee_after = 0;
        test::insert_park_row(test::store_db(store()), handed);
        // This row is on the 10th, outside the 11th's day file but inside the week of 12-07 to
        // 12-13.
        test::ParkRow full = out;  // 3: a full discount on the 10th
        full.in_at = "2026-12-10 13:00:00";
        full.out_at = "2026-12-10 13:30:00";
        full.park_min = 30;
        full.fee_before = full.discount_amt = 2000;
        full.fee_after = 0;
        full.full = true;
        test::insert_park_row(test::store_db(store()), full);
    }
    void TearDown() override {
        // Unset here so later tests do not inherit a path into this fixture's folder.
        unsetenv("USERPROFILE");
        AppFixture::TearDown();
    }

    std::filesystem::path reports() const { return dir_ / "profile" / "Documents" / "포미주차" / "장표"; }
    // Reads in binary so the BOM and each \n come back unchanged. A file that was never written
    // reads as an empty string.
    static std::string bytes_of(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(ClosingExport, TheDayFileHoldsTheStoresAnEmptyLineAndTheDaysRecords) {
    // The day exported is the app's current date, 2026-12-11, and the toast carries the full path.
    EXPECT_TRUE(export_closing_csv(app(), "day"));
    const std::filesystem::path file = reports() / "일마감_2026-12-11.csv";
    EXPECT_EQ(toast(), "엑셀 파일로 저장했어요 — " + file.string());
    EXPECT_EQ(bytes_of(file),
              "\xEF\xBB\xBF"
              "매장,입차,출차,할인전,할인,받은돈,할인건,전액,평균주차분,가장긴분\n"
              "\"공예,관\",2,1,4000,0,4000,0,0,60,60\n"
              "패션,0,0,0,0,0,0,0,0,0\n"
              "외부주차,0,0,0,0,0,0,0,0,0\n"
              "\n"
              "티켓,끝번호,전체번호,상태,매장,위치,입차,출차,주차분,기본,추가,할인전,할인,받은돈,할인내역,전액사유,고침\n"
              "2,5678,,보안실 인계,\"공예,관\",,2026-12-11 11:00:00,,0,0,0,0,0,0,,,\n"
              "1,1234,12가 1234,출차,\"공예,관\",,2026-12-11 09:00:00,2026-12-11 10:00:00,60,0,0,4000,0,4000,,,\n");
}

TEST_F(ClosingExport, TheWeekFileHoldsEveryDayAnEmptyLineAndTheStores) {
    records_state(app()).closing_period = ClosingPeriod::Week;
    EXPECT_TRUE(export_closing_csv(app(), "period"));
    // The store line sums all three rows: 3 entries, 2 exits, and 6000 = 4000 + 2000 before
    // discount.
    EXPECT_EQ(bytes_of(reports() / "주마감_2026-12-07_2026-12-13.csv"),
              "\xEF\xBB\xBF"
              "날짜,입차,출차,할인전,할인,받은돈,전액,평균주차분\n"
              "2026-12-07,0,0,0,0,0,0,0\n"
              "2026-12-08,0,0,0,0,0,0,0\n"
              "2026-12-09,0,0,0,0,0,0,0\n"
              "2026-12-10,1,1,2000,2000,0,1,30\n"
              "2026-12-11,2,1,4000,0,4000,0,60\n"
              "2026-12-12,0,0,0,0,0,0,0\n"
              "2026-12-13,0,0,0,0,0,0,0\n"
              "\n"
              "매장,입차,출차,할인전,할인,받은돈,할인건,전액\n"
              "\"공예,관\",3,2,6000,2000,4000,1,1\n"
              "패션,0,0,0,0,0,0,0\n"
              "외부주차,0,0,0,0,0,0,0\n");

    // The month view names its file for the month.
    records_state(app()).closing_period = ClosingPeriod::Month;
    // Any tag other than "search" or "day" exports the period file of the view's chosen period.
    EXPECT_TRUE(export_closing_csv(app(), "anything"));
    EXPECT_TRUE(std::filesystem::exists(reports() / "월마감_2026-12-01_2026-12-31.csv"));
}

TEST_F(ClosingExport, AFolderThatCannotBeMadeIsSaidAndTheSearchFileIsNotTheClosings) {
    // A plain file sitting where the profile folder should be makes creating the reports folder
    // fail.
    std::ofstream(dir_ / "profile") << "a file where the folder would go";
    // The failure is still handled: the call returns true and reports it as an error toast
    // carrying the system's message.
    EXPECT_TRUE(export_closing_csv(app(), "day"));
    EXPECT_EQ(toast().rfind("장표 폴더를 못 만들었어요(", 0), 0u) << toast();
    EXPECT_NE(toast().find("(Not a directory)"), std::string::npos) << toast();
    EXPECT_TRUE(toast_is_error());

    // Cleared so the next check sees only what the search call leaves.
    app().ui.toast.reset();
    // The closing export does not handle the search tag: it returns false and shows nothing.
    EXPECT_FALSE(export_closing_csv(app(), "search"));
    EXPECT_EQ(toast(), "");
}

}  // namespace
}  // namespace pomi
