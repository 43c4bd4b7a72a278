// The search screen through whole frames of the program (App::update in the
// headless harness, a real store): the controls choose the records, a bad date
// changes nothing, a row click opens the record, and "CSV 저장" writes the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "app/panels.h"
#include "records/records_state.h"
#include "records/register_records.h"
#include "records/search_results_table.h"
#include "tests/records/csv_reader.h"
#include "tests/records/env_var.h"
#include "tests/store/park_rows.h"
#include "tests/support/app_harness.h"
#include "tests/support/store_access.h"
#include "tests/support/table_rows.h"
#include "tests/ui/plain_context.h"

namespace pomi {
namespace {

using testing::AppHarness;
using testing::HarnessOptions;
using testing::WidgetFinder;

class SearchScreenTest : public ::testing::Test {
protected:
    explicit SearchScreenTest(ImVec2 size = ImVec2(1600, 900)) : h_(HarnessOptions{.window_size = size}) {
        register_records(h_.registry);
        h_.app().ui.screen = Screen::Search;
        frame();
    }

    // Today is 2026-12-11 in the harness.
    void add_records() {
        using test::ParkRow;
        a_ = add(test::settled("1234", "12가 1234", "2026-12-10 09:00:00"));
        ParkRow fashion = test::settled("5612", "34나 5612", "2026-12-11 08:00:00");
        fashion.store_id = 2;
        fashion.store_name = "패션";
        fashion.discount_amt = 1000;
        fashion.fee_after = 3000;
        fashion.discounts = R"([{"name":"할인권 1시간","minutes":60,"full":false}])";
        fashion.edited = true;
        b_ = add(fashion);
        ParkRow full = test::settled("7812", "56다 7812", "2026-12-11 09:00:00");
        full.full = true;
        full.discount_amt = 4000;
        full.fee_after = 0;
        c_ = add(full);
        ParkRow parked = test::settled("1234", "1234", "2026-12-11 09:30:00");
        parked.status = "in";
        parked.out_at.reset();
        d_ = add(parked);
        ParkRow cancelled = parked;
        cancelled.last4 = cancelled.plate = "9012";
        cancelled.status = "void";
        cancelled.in_at = "2026-12-11 09:40:00";
        e_ = add(cancelled);
    }
    std::int64_t add(const test::ParkRow& row) { return test::insert_park_row(test::store_db(app().store), row); }

    void frame() {
        finder_.clear();
        h_.frame();
    }
    void click(const std::string& label) {
        ASSERT_TRUE(finder_.has(label)) << label;
        h_.click(finder_.centre(label));
        frame();  // the search asked for runs before this frame is drawn
    }
    // Clicks a combo open and one of its entries.
    void choose(const std::string& combo, const std::string& entry) {
        click(combo);
        click(combo + ":" + entry);
    }
    // Types into a field after emptying it.
    void type_into(const std::string& field, const std::string& text) {
        click("field:" + field);
        h_.press(Key::End);
        frame();
        for (int i = 0; i < 12; ++i) {  // a fresh press, then a frame without it
            h_.press(Key::Backspace);
            frame();
            frame();
        }
        h_.type(text);
        frame();
    }

    App& app() { return h_.app(); }
    SearchState& search() { return records_state(app()).search; }
    std::vector<std::int64_t> found() const {
        std::vector<std::int64_t> ids;
        for (const Park& p : records_state(const_cast<AppHarness&>(h_).app()).search.found.parks) ids.push_back(p.id);
        return ids;
    }

    WidgetFinder finder_;
    AppHarness h_;
    std::int64_t a_ = 0, b_ = 0, c_ = 0, d_ = 0, e_ = 0;
};

TEST_F(SearchScreenTest, TheControlsChooseTheRecords) {
    add_records();
    EXPECT_FALSE(finder_.has("CSV 저장"));  // before the first search
    click("찾기");
    EXPECT_TRUE(search().searched);
    EXPECT_EQ(found(), (std::vector<std::int64_t>{e_, d_, c_, b_, a_}));
    EXPECT_TRUE(finder_.has("CSV 저장"));

    // Four digits match the last four exactly; Enter in the number field searches.
    type_into("number", "1234");
    EXPECT_EQ(found().size(), 5u);  // typing alone searches nothing
    h_.press(Key::Enter);
    frame();
    frame();
    EXPECT_EQ(found(), (std::vector<std::int64_t>{d_, a_}));
    // Anything else is a part of the full plate.
    type_into("number", "나 56");
    click("찾기");
    EXPECT_EQ(found(), (std::vector<std::int64_t>{b_})) << search().form.text;
    type_into("number", "");

    // A quick range fills both period fields and searches at once.
    click("어제");
    EXPECT_EQ(search().form.typed_from, "2026-12-10");
    EXPECT_EQ(search().form.typed_to, "2026-12-10");
    EXPECT_EQ(found(), (std::vector<std::int64_t>{a_}));

    click("오늘");
    EXPECT_EQ(found(), (std::vector<std::int64_t>{e_, d_, c_, b_}));
    click("출차한 날 기준");  // cars without an exit drop out
    EXPECT_EQ(found().size(), 4u);  // a check box alone searches nothing
    click("찾기");
    EXPECT_EQ(found(), (std::vector<std::int64_t>{c_, b_}));
    click("출차한 날 기준");

    const struct {
        const char* combo;
        const char* entry;
        const char* reset;
        std::vector<std::int64_t> want;
    } choices[] = {
        {"##store", "패션", "매장 전체", {b_}},
        {"##status", "주차 중", "상태 전체", {d_}},
        {"##status", "입차 취소", "상태 전체", {e_}},
        {"##discount", "할인 없음", "할인 전체", {e_, d_}},
        {"##discount", "할인 있음", "할인 전체", {c_, b_}},
        {"##discount", "전액 할인만", "할인 전체", {c_}},
    };
    for (const auto& c : choices) {
        choose(c.combo, c.entry);
        click("찾기");
        EXPECT_EQ(found(), c.want) << c.combo << " " << c.entry;
        choose(c.combo, c.reset);
    }
    click("고친 적 있는 것만");
    click("찾기");
    EXPECT_EQ(found(), (std::vector<std::int64_t>{b_}));
}

TEST_F(SearchScreenTest, ABadDateShowsItsErrorAndChangesNothing) {
    add_records();
    click("오늘");
    const std::vector<std::int64_t> before = found();
    const struct {
        const char* from;
        const char* to;
        const char* error;
    } refused[] = {
        {"0230", "", "기간 앞 날짜 형식: 1122 또는 20261122"},
        {"1301", "", "기간 앞 날짜 형식: 1122 또는 20261122"},
        {"0000", "1301", "기간 앞 날짜 형식: 1122 또는 20261122"},
        {"1210", "122", "기간 뒤 날짜 형식: 1122 또는 20261122"},
        {"1210", "12345", "기간 뒤 날짜 형식: 1122 또는 20261122"},
    };
    for (const auto& r : refused) {
        type_into("from", r.from);
        type_into("to", r.to);
        click("찾기");
        ASSERT_TRUE(app().ui.toast) << r.from;
        EXPECT_TRUE(app().ui.toast->is_error);
        EXPECT_EQ(app().ui.toast->text, r.error);
        EXPECT_EQ(search().form.typed_from, r.from);
        EXPECT_EQ(search().form.typed_to, r.to);
        EXPECT_EQ(found(), before);
    }
    // A blank start with an end date: only an upper bound, both fields kept as typed.
    type_into("from", "  ");
    type_into("to", "1210");
    click("찾기");
    EXPECT_EQ(found(), (std::vector<std::int64_t>{a_}));
    EXPECT_EQ(search().form.typed_from, "  ");
    EXPECT_EQ(search().form.typed_to, "1210");
}

TEST_F(SearchScreenTest, ARowClickOpensTheRecordAndACutListSaysSo) {
    add_records();
    click("찾기");
    const std::string row = "result:" + std::to_string(c_);
    ASSERT_TRUE(finder_.has(row));
    h_.click(finder_.centre(row));
    EXPECT_EQ(h_.actions(), (std::vector<Action>{Action::OpenRecord{c_}}));

    // Past the limit the list is cut, and the screen says so.
    const Status filled = sql::in_transaction(test::store_db(app().store), [&]() -> Status {
        for (std::size_t i = 0; i < kSearchLimit; ++i) add(test::settled("4444", "4444", "2026-12-09 09:00:00"));
        return ok();
    });
    ASSERT_TRUE(filled.has_value());
    click("찾기");
    EXPECT_TRUE(search().found.cut);
    EXPECT_EQ(search().found.parks.size(), kSearchLimit);
    EXPECT_EQ(search().found.parks.front().id, e_);  // newest entry first, the oldest left out
}

TEST_F(SearchScreenTest, CsvSaveWritesTheResultsIntoTheReportsFolder) {
    const std::filesystem::path profile = h_.dir() / "profile";
    test::EnvVar user("USERPROFILE", profile.c_str());
    add_records();
    click("찾기");
    click("CSV 저장");
    const std::filesystem::path folder = profile / "Documents" / "포미주차" / "장표";
    const std::filesystem::path file = folder / "기록찾기_20261211_090000.csv";
    ASSERT_TRUE(app().ui.toast);
    EXPECT_FALSE(app().ui.toast->is_error);
    EXPECT_EQ(app().ui.toast->text, "엑셀 파일로 저장했어요 — " + file.string());
    ASSERT_TRUE(std::filesystem::exists(file));
    const test::CsvRows rows = test::python_csv_rows(file);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].front(), "티켓");
    EXPECT_EQ(rows[1][0], std::to_string(e_));
    EXPECT_EQ(rows[4][14], "할인권 1시간 60분");
    EXPECT_EQ(rows[4][16], "예");
}

TEST_F(SearchScreenTest, CsvSaveIntoAFolderThatCannotBeMadeIsAnErrorAndNoFile) {
    const std::filesystem::path blocker = h_.dir() / "profile";
    std::filesystem::create_directories(h_.dir());
    { std::ofstream(blocker) << "a file where the folder should be"; }
    test::EnvVar user("USERPROFILE", blocker.c_str());
    add_records();
    click("찾기");
    click("CSV 저장");
    ASSERT_TRUE(app().ui.toast);
    EXPECT_TRUE(app().ui.toast->is_error);
    EXPECT_EQ(app().ui.toast->text.rfind("장표 폴더를 못 만들었어요(", 0), 0u) << app().ui.toast->text;
    EXPECT_NE(app().ui.toast->text.find("(Not a directory)"), std::string::npos) << app().ui.toast->text;
    EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
}

// The search screen at a booth size, with a finder of the widgets drawn.
struct SearchAtSize {
    AppHarness h;
    WidgetFinder finder;
    explicit SearchAtSize(ImVec2 size) : h(HarnessOptions{.window_size = size}) {
        register_records(h.registry);
        h.app().ui.screen = Screen::Search;
    }
    std::int64_t add(const test::ParkRow& row) { return test::insert_park_row(test::store_db(h.app().store), row); }
    // Runs the search and one more frame, after which `finder` holds what it drew.
    void search() {
        h.frame();
        h.click(finder.centre("찾기"));
        h.frame();
        finder.clear();
        h.frame();
    }
};

// All eleven columns stand inside the central panel (the keypad panel takes
// the right 440 points) with no sideways scrolling, and the status column shows
// the hand-over, parked and correction marks whole, at both booth sizes.
TEST(SearchTableFit, EveryColumnFitsAndTheStatusMarksShowAtBothSizes) {
    for (const ImVec2 size : {ImVec2(1280, 720), ImVec2(1600, 900)}) {
        SCOPED_TRACE(size.x);
        SearchAtSize screen(size);
        WidgetFinder& finder = screen.finder;
        test::ParkRow handed = test::settled("5612", "34나 5612", "2026-12-11 08:00:00");
        handed.status = "handover";
        handed.out_at.reset();
        handed.discounts = R"([{"name":"할인권 1시간","minutes":60,"full":false},)"
                           R"({"name":"할인권 1시간","minutes":60,"full":false}])";
        handed.edited = true;
        const std::int64_t handed_id = screen.add(handed);
        test::ParkRow parked = test::parked("2026-12-11 08:30:00", "7070");
        parked.edited = true;
        const std::int64_t parked_id = screen.add(parked);
        screen.search();

        const float panel_right = size.x - 440.0f - 20.0f;
        ASSERT_TRUE(finder.has("column:상태·할인"));
        for (const std::string& column : finder.starting_with("column:"))
            EXPECT_LE(finder.rect(column).Max.x, panel_right) << column;
        const ImRect status_column = finder.rect("column:상태·할인");
        const struct {
            std::int64_t id;
            const char* status;
        } cars[] = {{handed_id, "보안실 인계"}, {parked_id, "주차 중"}};
        for (const auto& car : cars) {
            const std::vector<std::string> seen = finder.starting_with("status:" + std::to_string(car.id) + ":");
            ASSERT_EQ(seen.size(), 1u) << car.status;
            const std::string lines = seen.front().substr(seen.front().find(':', 7) + 1);
            const std::size_t bar = lines.find('|');
            EXPECT_TRUE(lines.starts_with(car.status)) << lines;
            EXPECT_NE(lines.find("●고침"), std::string::npos) << lines;
            for (const std::string& line : {lines.substr(0, bar), lines.substr(bar + 1)})
                EXPECT_LE(text_size(line, 14.0f, false).x, status_column.GetWidth()) << line;
        }
    }
}

// The money columns hold every amount up to the bound of what may be typed
// (10,000,000원) and more whole, in their own font, at both booth sizes; an
// amount wider still is drawn smaller inside its column, never cut.
TEST(SearchTableFit, MoneyColumnsHoldTheLargestAmountsWhole) {
    for (const ImVec2 size : {ImVec2(1280, 720), ImVec2(1600, 900)}) {
        SCOPED_TRACE(size.x);
        SearchAtSize screen(size);
        WidgetFinder& finder = screen.finder;
        const struct {
            std::int64_t before, discount, after;
        } rows[] = {{1'239'000, 0, 1'239'000}, {10'000'000, 10'000'000, 10'000'000}, {99'999'999, 88'888'888, 80'000'000}};
        for (const auto& r : rows) {
            test::ParkRow row = test::settled("1234", "1234", "2026-12-11 08:00:00");
            row.fee_before = r.before;
            row.discount_amt = r.discount;
            row.fee_after = r.after;
            screen.add(row);
        }
        test::ParkRow huge = test::settled("5678", "5678", "2026-12-11 07:00:00");
        huge.fee_before = huge.fee_after = 1'234'567'890'123;
        screen.add(huge);
        screen.search();

        const struct {
            const char* column;
            int index;
            float size;
            bool bold;
            std::vector<std::string> amounts;
        } columns[] = {
            {"column:할인 전", 7, 15.0f, false, {"1,239,000", "10,000,000", "99,999,999"}},
            {"column:할인", 8, 15.0f, false, {"10,000,000", "88,888,888"}},
            {"column:받은 돈", 9, 16.0f, true, {"1,239,000", "10,000,000", "80,000,000"}},
        };
        for (const auto& c : columns) {
            ASSERT_TRUE(finder.has(c.column)) << c.column;
            const ImRect column = finder.rect(c.column);
            for (const std::string& amount : c.amounts) {
                const std::string label = "amount:" + std::to_string(c.index) + ":" + amount;
                ASSERT_TRUE(finder.has(label)) << label;
                const ImRect cell = finder.rect(label);
                EXPECT_GE(cell.Min.x, column.Min.x) << label;
                EXPECT_LE(cell.Max.x, column.Max.x) << label;
                EXPECT_FLOAT_EQ(cell.GetWidth(), text_size(amount, c.size, c.bold).x) << label;
            }
        }
        const ImRect huge_cell = finder.rect("amount:9:1,234,567,890,123");
        ASSERT_GT(huge_cell.GetWidth(), 0.0f);
        EXPECT_LE(huge_cell.Max.x, finder.rect("column:받은 돈").Max.x);
    }
}

// Durations keep one line in their column at the booth's sizes, up to 99
// hours; a longer one is drawn smaller inside the column, never cut.
TEST(SearchTableFit, DurationsFitTheirColumnInOneLine) {
    for (const ImVec2 size : {ImVec2(1280, 720), ImVec2(1280, 640), ImVec2(1600, 900)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        SearchAtSize screen(size);
        WidgetFinder& finder = screen.finder;
        for (const int minutes : {5, 215, 5999, 60 * 1234 + 56}) {
            test::ParkRow row = test::settled("1234", "1234", "2026-12-11 08:00:00");
            row.park_min = minutes;
            screen.add(row);
        }
        screen.search();
        ASSERT_TRUE(finder.has("column:주차"));
        const ImRect column = finder.rect("column:주차");
        for (const char* duration : {"5분", "3시간 35분", "99시간 59분", "1234시간 56분"}) {
            const std::string label = std::string("duration:6:") + duration;
            ASSERT_TRUE(finder.has(label)) << label;
            const ImRect cell = finder.rect(label);
            EXPECT_GE(cell.Min.x, column.Min.x) << label;
            EXPECT_LE(cell.Max.x, column.Max.x) << label;
            EXPECT_LE(cell.GetHeight(), 15.0f) << label << " took more than one line";
            if (std::string_view(duration) != "1234시간 56분") {
                EXPECT_FLOAT_EQ(cell.GetWidth(), text_size(duration, 15.0f, false).x) << label;
            }
        }
    }
}

// The smallest booth window with the clock banner and a long list of records:
// the table ends on a row's edge rather than cutting one, down to the
// window's edge with no toast and above the toast strip while one stands.
class SearchBannerWindowTest : public SearchScreenTest {
protected:
    SearchBannerWindowTest() : SearchScreenTest(ImVec2(1280, 640)) {}
};

TEST_F(SearchBannerWindowTest, TheResultsShowWholeRecordsAboveTheStripWhileAToastStands) {
    for (int i = 0; i < 173; ++i) {
        const std::string last4 = std::to_string(1000 + i);
        add(test::settled(last4, "12가 " + last4, "2026-12-11 08:00:00"));
    }
    app().ui.banner = "PC 시계가 뒤로 갔어요 — 마지막 기록 2026-12-11 10:00, 지금 2026-12-11 09:00. 시계를 확인하세요.";
    frame();
    click("찾기");
    frame();
    ASSERT_EQ(records_state(app()).search.found.parks.size(), 173u);

    const testing::TableRows free = testing::visible_table_rows(finder_, "##search_results", "result:");
    EXPECT_GE(free.whole, 5) << "table " << free.table.Min.y << "–" << free.table.Max.y;
    EXPECT_EQ(free.cut, 0);
    EXPECT_LE(free.table.Max.y, ImGui::GetIO().DisplaySize.y);

    app().show_error("기간 뒤 날짜 형식: 1122 또는 20261122");
    frame();
    frame();
    const testing::TableRows beside_toast = testing::visible_table_rows(finder_, "##search_results", "result:");
    EXPECT_GE(beside_toast.whole, 3) << "table " << beside_toast.table.Min.y << "–" << beside_toast.table.Max.y;
    EXPECT_EQ(beside_toast.cut, 0);
    EXPECT_LE(beside_toast.table.Max.y, toast_strip(app()).Min.y);
}

// The same day searched again (Enter in the number field) while the pointer
// rests on the results, not scrolled and scrolled half way, with a newer record
// and then one fewer: no row in view moves, and a click where the pointer
// rests opens the record that was under it.
TEST_F(SearchBannerWindowTest, ASearchRunAgainMovesNoRowUnderTheRestingPointer) {
    for (int i = 0; i < 40; ++i) {
        const std::string last4 = std::to_string(1000 + i);
        add(test::settled(last4, "12가 " + last4, "2026-12-11 08:00:00"));
    }
    app().ui.banner = "PC 시계가 뒤로 갔어요 — 마지막 기록 2026-12-11 10:00, 지금 2026-12-11 09:00. 시계를 확인하세요.";
    frame();
    click("오늘");
    frame();
    const auto row_tops = [&] {
        std::map<std::string, float> tops;
        const ImRect table = testing::visible_table_rows(finder_, "##search_results", "result:").table;
        for (const std::string& label : finder_.starting_with("result:")) {
            const ImRect row = finder_.rect(label);
            if (row.Max.y > table.Min.y && row.Min.y < table.Max.y) tops[label] = row.Min.y;
        }
        return tops;
    };
    const auto search_again_with_the_pointer_at = [&](ImVec2 spot) {
        click("field:number");
        h_.window().mouse_to(spot);
        frame();
        h_.press(Key::Enter);
        frame();
        frame();
    };

    int newer = 0;
    for (const float scrolled : {0.0f, 0.5f}) {
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (window->Active && std::string_view(window->Name).find("##search_results") != std::string_view::npos)
                ImGui::SetScrollY(window, window->ScrollMax.y * scrolled);
        frame();
        frame();
        const ImRect table = testing::visible_table_rows(finder_, "##search_results", "result:").table;
        const ImVec2 spot(table.GetCenter().x, table.Min.y + kResultHeaderHeight + 1.5f * kResultRowHeight);
        h_.window().mouse_to(spot);
        frame();
        frame();
        const std::map<std::string, float> before = row_tops();
        std::string under;
        for (const auto& [label, top] : before)
            if (finder_.rect(label).Contains(spot)) under = label;
        ASSERT_FALSE(under.empty()) << scrolled;

        const std::int64_t added = add(test::settled("77" + std::to_string(10 + newer++), "77", "2026-12-11 08:30:00"));
        for (const bool removed : {false, true}) {
            const std::string where = std::string(removed ? "the newest record gone" : "a newer record") +
                                      ", the table scrolled " + std::to_string(scrolled);
            if (removed) {
                ASSERT_TRUE(test::store_db(app().store).run("DELETE FROM parks WHERE id=?1", {sql::Value(added)}));
            }
            search_again_with_the_pointer_at(spot);
            ASSERT_EQ(found().front() == added, !removed) << where;
            const std::map<std::string, float> after = row_tops();
            ASSERT_TRUE(after.contains(under)) << where;
            for (const auto& [label, top] : after) {
                if (before.contains(label)) {
                    EXPECT_EQ(top, before.at(label)) << label << ", " << where;
                }
            }
            h_.click(spot);
            EXPECT_EQ(h_.actions(), (std::vector<Action>{Action::OpenRecord{std::stoll(under.substr(7))}})) << where;
            app().ui.dialog.reset();
            frame();
        }
    }
}

}  // namespace
}  // namespace pomi
