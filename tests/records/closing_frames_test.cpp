// The closing screen in frames: its period header stepping across month and
// year ends, its report against figures totalled by hand, and the day closing
// confirmed from its button and by Enter, with the day summary printed after.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

#include <imgui_internal.h>

#include "records/closing_texts.h"
#include "records/closing_view.h"
#include "records/period_report.h"
#include "records/records_state.h"
#include "records/register_records.h"
#include "tests/store/park_rows.h"
#include "tests/support/app_harness.h"
#include "tests/support/store_access.h"
#include "tests/support/wait_until.h"
#include "tests/ui/plain_context.h"

namespace pomi {
namespace {

using namespace std::chrono;

class ClosingFrames : public ::testing::Test {
protected:
    explicit ClosingFrames(testing::HarnessOptions options = {}) : h(std::move(options)) {
        register_records(h.registry);
        h.services.worker.send_to_printer = [printer = printer](const PrinterTarget&, const std::string& bytes) -> Status {
            std::lock_guard lock(printer->mutex);
            printer->jobs.push_back(bytes);
            if (!printer->failure.empty()) return refuse(printer->failure);
            return ok();
        };
        h.frame();
        h.app().ui.screen = Screen::Closing;
        fresh_frames(2);
    }

    struct Printer {
        std::mutex mutex;
        std::vector<std::string> jobs;
        std::string failure;
    };

    RecordsState& records() { return records_state(h.app()); }
    void fresh_frames(int count = 1) {
        widgets.clear();
        h.frames(count);
    }
    void click(const std::string& label) {
        ASSERT_TRUE(widgets.has(label)) << label;
        const ImVec2 at = widgets.centre(label);
        widgets.clear();
        h.click(at);
        h.frame();
    }
    std::string title() { return period_range(records().closing_date, records().closing_period).title; }
    std::string toast() { return h.app().ui.toast ? h.app().ui.toast->text : ""; }
    std::size_t printed() {
        std::lock_guard lock(printer->mutex);
        return printer->jobs.size();
    }
    // Frames until the worker's answer became the toast.
    void frames_until_toast_starts(const std::string& start) {
        const bool came = testing::wait_until(
            [&] {
                h.frame();
                return toast().starts_with(start);
            },
            std::chrono::seconds(120), milliseconds(2));
        ASSERT_TRUE(came) << "no toast starting with " << start << " came; the toast: " << toast();
    }
    std::int64_t insert(const test::ParkRow& row) { return test::insert_park_row(test::store_db(h.app().store), row); }

    testing::AppHarness h;
    testing::WidgetFinder widgets;
    std::shared_ptr<Printer> printer = std::make_shared<Printer>();
};

TEST_F(ClosingFrames, ThePeriodStepsAcrossMonthAndYearEnds) {
    EXPECT_EQ(title(), "2026-12-11 (금)");
    click("월 마감");
    EXPECT_EQ(records().closing_period, ClosingPeriod::Month);
    fresh_frames();
    click("▶");
    EXPECT_EQ(records().closing_date, 2027y / 1 / 1);
    EXPECT_EQ(title(), "2027년 1월");
    fresh_frames();
    click("◀");
    fresh_frames();
    click("◀");
    EXPECT_EQ(records().closing_date, 2026y / 11 / 1);
    fresh_frames();
    click("일 마감");  // the 1st that month stepping left
    EXPECT_EQ(records().closing_date, 2026y / 11 / 1);
    fresh_frames();
    click("◀");
    EXPECT_EQ(title(), "2026-10-31 (토)");
    fresh_frames();
    click("오늘");
    EXPECT_EQ(records().closing_date, 2026y / 12 / 11);

    fresh_frames();
    click("주 마감");
    for (int i = 0; i < 3; ++i) {
        fresh_frames();
        click("▶");
    }
    EXPECT_EQ(records().closing_date, 2027y / 1 / 1);
    EXPECT_EQ(title(), "12-28 (월) ~ 01-03 (일)");
    fresh_frames();  // the new week is read before it is drawn
    ASSERT_TRUE(records().report_cache);
    EXPECT_EQ(records().report_cache->key,
              "2026-12-28|2027-01-03|" + report_data_key(h.app().store.data_stamp(), h.app().lists.data_generation));
    EXPECT_EQ(records().report_cache->report->days.size(), 7u);
}

TEST_F(ClosingFrames, TheMonthsFiguresAreTheHandTotals) {
    // 공예관 (store 1): two exits on Monday the 7th, one on Monday the 14th.
    test::ParkRow a;
    a.in_at = "2026-12-07 09:00:00";
    a.out_at = "2026-12-07 10:00:00";
    a.park_min = 60;
    a.fee_before = a.fee_after = 4000;
    insert(a);
    test::ParkRow b = a;
    b.in_at = "2026-12-07 13:00:00";
    b.out_at = "2026-12-07 13:30:00";
    b.park_min = 30;
    b.fee_before = 2000;
    b.discount_amt = 2000;
    b.fee_after = 0;
    b.full = true;
    insert(b);
    test::ParkRow c = a;
    c.in_at = "2026-12-14 09:30:00";
    c.out_at = "2026-12-14 11:00:00";
    c.park_min = 90;
    c.fee_before = 6000;
    c.discount_amt = 1000;
    c.fee_after = 5000;
    insert(c);
    // 패션 (store 2): a car still parked on Tuesday the 8th, an exit on Sunday the 13th.
    test::ParkRow d = a;
    d.store_id = 2;
    d.store_name = "패션";
    d.status = "in";
    d.in_at = "2026-12-08 08:00:00";
    d.out_at.reset();
    insert(d);
    test::ParkRow e = d;
    e.status = "out";
    e.in_at = "2026-12-13 20:00:00";
    e.out_at = "2026-12-13 21:00:00";
    e.fee_before = e.fee_after = 3000;
    insert(e);
    h.app().refresh_lists();

    click("월 마감");
    fresh_frames();
    ASSERT_TRUE(records().report_cache);
    const PeriodReport& month = *records().report_cache->report;
    ASSERT_EQ(month.stores.size(), 3u);
    EXPECT_EQ(month.stores[0].in_cnt, 3);
    EXPECT_EQ(month.stores[0].fee_after, 9000);
    EXPECT_EQ(month.stores[0].avg_min, 60);
    EXPECT_EQ(month.stores[1].in_cnt, 2);
    EXPECT_EQ(month.stores[1].out_cnt, 1);
    EXPECT_EQ(store_totals(month.stores), (StoreTotals{5, 4, 15000, 3000, 12000, 2, 1, 60, 90}));

    const std::vector<const DayTotals*> shown = active_days(month.days);
    ASSERT_EQ(shown.size(), 4u);  // the 7th, 8th, 13th and 14th
    EXPECT_EQ(shown[1]->date, "2026-12-08");
    EXPECT_EQ(days_total(shown).fee_after, 12000);
    EXPECT_EQ(days_total(shown).in_cnt, 5);
    const auto weekdays = weekday_stats(month.days);
    EXPECT_EQ(weekdays[0], (WeekdayStat{2, 3, 9000}));  // Mondays
    EXPECT_EQ(weekdays[1], WeekdayStat{});               // Tuesday: an entry, no exit
    EXPECT_EQ(weekdays[6], (WeekdayStat{1, 1, 3000}));  // Sunday
    EXPECT_EQ(weekday_average_text(weekdays[0]), "4,500");
    EXPECT_EQ(full_discount_title(month.full_discounts), "전액 할인 1건 · 안 받은 돈 2,000원");
    EXPECT_TRUE(widgets.has("요약 인쇄"));
    EXPECT_TRUE(widgets.has("CSV 저장"));
    EXPECT_FALSE(widgets.has("영업 마감"));  // the day's own buttons are the day view's

    // The week of the 7th holds the 7th, the 8th and the 13th.
    click("주 마감");
    fresh_frames();
    EXPECT_EQ(store_totals(records().report_cache->report->stores).fee_after, 7000);
}

TEST_F(ClosingFrames, TheReportsTextsAreMadeWithItAndMeasuredInTheFontsOnScreen) {
    test::ParkRow exit;
    exit.in_at = "2026-12-07 09:00:00";
    exit.out_at = "2026-12-07 10:30:00";
    exit.park_min = 90;
    insert(exit);
    click("월 마감");
    fresh_frames(10);  // the glyphs the screen drew are loaded meanwhile
    ASSERT_TRUE(records().report_cache && records().report_cache->view);
    const ClosingView* view = records().report_cache->view.get();
    EXPECT_EQ(records().report_cache->fonts_changes, measured_fonts_changes());
    // Every measured text measures as the fonts on screen measure it now.
    const auto expect_measured = [](const MeasuredText& t) {
        EXPECT_EQ(t.extent.x, text_size(t.text, t.size, t.bold).x) << t.text;
    };
    for (const StoreTableRow& row : view->stores.rows)
        for (const StoreTableCell& cell : row.cells) {
            expect_measured(cell.one_line);
            expect_measured(cell.two_lines);
        }
    for (const HourView& hour : view->hours) {
        expect_measured(hour.label);
        expect_measured(hour.figures);
    }
    EXPECT_EQ(view->stores.rows.back().cells[5].one_line.text, "4,000원");
    EXPECT_EQ(view->stores.rows.back().cells[8].two_lines.text, "1시간\n30분");

    h.frames(3);
    EXPECT_EQ(records().report_cache->view.get(), view);  // not made again while nothing changed

    {  // another connection writes an exit of the month
        Result<sql::Db> other = sql::Db::open(h.app().store.database_path());
        ASSERT_TRUE(other.has_value()) << other.error().text();
        exit.in_at = "2026-12-09 09:00:00";
        exit.out_at = "2026-12-09 10:00:00";
        test::insert_park_row(*other, exit);
    }
    h.frame();
    EXPECT_EQ(records().report_cache->view.get(), view);  // frames do not ask the file
    h.advance_seconds(31);  // the refresh finds the other connection's write
    h.frames(2);
    ASSERT_NE(records().report_cache->view.get(), view);
    EXPECT_EQ(records().report_cache->view->stores.rows.back().cells[5].one_line.text, "8,000원");
}

TEST_F(ClosingFrames, ADayClosedTwiceGetsVersionsOneAndTwoAndItsSummaryPrinted) {
    test::ParkRow parked;
    parked.status = "in";
    parked.out_at.reset();
    for (const char* in_at : {"2026-12-11 08:00:00", "2026-12-11 08:30:00", "2026-12-10 19:00:00", "2026-12-12 07:00:00"}) {
        parked.in_at = in_at;
        insert(parked);
    }
    h.app().refresh_lists();
    fresh_frames();
    ASSERT_TRUE(widgets.has("영업 마감"));
    click("영업 마감");
    fresh_frames();
    ASSERT_TRUE(h.app().ui.dialog && std::holds_alternative<CloseDayDialog>(*h.app().ui.dialog));
    // The cars of the day and of the day before; the one entered tomorrow stays.
    ASSERT_TRUE(widgets.has("보안실로 3대 넘기고 마감 (Enter)"));
    EXPECT_EQ(printed(), 0u);

    h.advance_seconds(0.3);  // the confirmation is seen before Enter counts
    h.press(Key::Enter);
    h.frame();
    EXPECT_EQ(toast(), "2026-12-11 마감 1판 · 보안실 인계 3대");
    EXPECT_FALSE(h.app().ui.dialog);
    EXPECT_EQ(h.app().lists.handover.size(), 3u);
    EXPECT_EQ(h.app().lists.parked.size(), 1u);
    h.frame();  // the summary is queued for the next frame
    frames_until_toast_starts("일 마감 요약을 뽑았어요");
    EXPECT_EQ(toast(), "일 마감 요약을 뽑았어요");
    EXPECT_EQ(printed(), 1u);

    fresh_frames();
    ASSERT_TRUE(widgets.has("마감 다시 확정"));
    EXPECT_TRUE(widgets.has("입력"));  // the hand-over card of the day
    click("마감 다시 확정");
    fresh_frames();
    ASSERT_TRUE(widgets.has("마감 확정 + 요약 인쇄 (Enter)"));
    click("마감 확정 + 요약 인쇄 (Enter)");
    EXPECT_EQ(toast(), "2026-12-11 마감 2판");

    // A printer that fails leaves the closing standing and says so.
    {
        std::lock_guard lock(printer->mutex);
        printer->failure = "COM1을 열지 못했어요";
    }
    h.app().ui.dialog = CloseDayDialog{"2026-12-11"};
    h.frames(2);  // measured, then shown
    h.advance_seconds(0.3);
    h.press(Key::Enter);
    h.frames(2);
    frames_until_toast_starts("일 마감 요약 인쇄 실패");
    EXPECT_EQ(toast(), "일 마감 요약 인쇄 실패: COM1을 열지 못했어요");
    EXPECT_TRUE(h.app().ui.toast->is_error);

    const auto rows = test::store_db(h.app().store).query_int(
        "SELECT count(*) FROM closings WHERE from_date='2026-12-11' AND version IN (1, 2, 3)");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->value_or(0), 3);
    EXPECT_EQ(h.app().store.last_closing("2026-12-11")->version, 3);
}

TEST_F(ClosingFrames, AClosingTheStoreRefusesShowsItsErrorAndChangesNothing) {
    test::ParkRow parked;
    parked.status = "in";
    parked.out_at.reset();
    parked.in_at = "2026-12-11 08:00:00";
    insert(parked);
    ASSERT_TRUE(test::store_db(h.app().store).exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON closings BEGIN SELECT RAISE(ABORT, 'database is locked'); END"));
    h.app().refresh_lists();
    h.app().ui.dialog = CloseDayDialog{"2026-12-11"};
    h.frames(2);  // measured, then shown
    h.advance_seconds(0.3);
    h.press(Key::Enter);
    h.frames(3);
    EXPECT_NE(toast().find("database is locked"), std::string::npos) << toast();
    EXPECT_TRUE(h.app().ui.toast->is_error);
    EXPECT_EQ(h.app().lists.parked.size(), 1u);  // nothing handed over
    EXPECT_FALSE(h.app().store.last_closing("2026-12-11"));
    h.app().threads.job_sender.send(BackupJob{h.dir(), "", false, false});
    frames_until_toast_starts("백업");
    EXPECT_EQ(printed(), 0u);  // no summary queued
}

// A busy day at the booth's smallest window: big figures, long corrections and
// cars waiting for the security office's figures.
class BusyClosingDay : public ClosingFrames, public ::testing::WithParamInterface<ImVec2> {
protected:
    BusyClosingDay() : ClosingFrames({.window_size = GetParam()}) {}

    void fill() {
        const char* names[] = {"공예관", "패션", "외부주차"};
        for (std::int64_t store = 1; store <= 3; ++store) {
            for (int hour = 8; hour <= 22; hour += 2) {
                test::ParkRow car;
                car.store_id = store;
                car.store_name = names[store - 1];
                car.in_at = "2026-12-11 " + std::string(hour < 10 ? "0" : "") + std::to_string(hour) + ":05:00";
                car.out_at = "2026-12-11 " + std::string(hour < 10 ? "0" : "") + std::to_string(hour) + ":45:00";
                car.park_min = 745;  // 12시간 25분
                car.fee_before = 1234000;
                car.discount_amt = 91000;
                car.fee_after = 1143000;
                for (int i = 0; i < 4; ++i) insert(car);
            }
        }
        const char* waiting[][2] = {{"1111", "공예관"}, {"8888", "외부주차"}, {"4040", "패션"}};
        for (const auto& [last4, store] : waiting) {
            test::ParkRow car = test::parked("2026-12-11 10:00:00", last4);
            car.status = "handover";
            car.store_name = store;
            insert(car);
        }
        const std::string policy = "기본 60분 5,000원 · 추가 10분마다 1,000원 · 유예 3분 · 무료 회차 10분 · 기본 요금은 할인으로 안 깎음";
        h.app().store.audit("관리자", "요금 정책 변경", std::nullopt, policy, policy + " · 할인권 1시간 · 할인권 2시간 · 확인증",
                            "매장 요청으로 발렛 요금을 바꾸고 할인 종류를 새로 넣음");
        h.app().refresh_lists();
        fresh_frames(2);
    }

    // The report scrolled to its end: the rows below the fold are laid out there.
    void scroll_report_to_end() {
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (std::string_view(window->Name).find("##closing_report") != std::string_view::npos)
                ImGui::SetScrollY(window, window->ScrollMax.y);
        fresh_frames(2);
    }
};

TEST_P(BusyClosingDay, EveryFigureIsWholeAndTheHourBarsAndButtonsLineUp) {
    fill();
    fresh_frames();  // the widgets of one frame
    const float panel_right = GetParam().x - 440.0f - 20.0f;
    const auto inside = [](const ImRect& item, const ImRect& card) { return item.Max.x <= card.Max.x - 14.0f + 0.5f; };

    ASSERT_TRUE(widgets.has("card:stores"));
    const ImRect stores = widgets.rect("card:stores");
    EXPECT_LE(stores.Max.x, panel_right);
    for (const std::string& cell : widgets.starting_with("store:"))
        EXPECT_TRUE(inside(widgets.rect(cell), stores)) << cell << " ends at " << widgets.rect(cell).Max.x;

    ASSERT_TRUE(widgets.has("card:hourly"));
    EXPECT_LE(widgets.rect("card:hourly").Max.x, panel_right);
    ASSERT_TRUE(widgets.has("correction:0"));
    EXPECT_TRUE(inside(widgets.rect("correction:0"), widgets.rect("card:hourly")));
    EXPECT_GT(widgets.rect("correction:0").GetHeight(), 30.0f);  // wrapped, not cut

    const std::vector<ImRect> inputs = widgets.all("입력");
    ASSERT_EQ(inputs.size(), 3u);
    for (const ImRect& input : inputs) EXPECT_FLOAT_EQ(input.Min.x, inputs.front().Min.x);

    // The hours, at the top and at the end of the report (only the rows in
    // view are laid out): every figure whole, every bar starting at one x.
    // The rows passed over keep the card as high as when they are laid out.
    std::set<std::string> figures_seen;
    std::optional<float> bars_x;
    const float card_height = widgets.rect("card:hourly").GetHeight();
    for (const bool at_end : {false, true}) {
        if (at_end) scroll_report_to_end();
        const ImRect hourly = widgets.rect("card:hourly");
        EXPECT_FLOAT_EQ(hourly.GetHeight(), card_height);
        for (const std::string& figure : widgets.starting_with("hour_figures:")) {
            EXPECT_TRUE(inside(widgets.rect(figure), hourly)) << figure;
            figures_seen.insert(figure);
        }
        for (const std::string& bar : widgets.starting_with("hour_bar:")) {
            if (!bars_x) bars_x = widgets.rect(bar).Min.x;
            EXPECT_FLOAT_EQ(widgets.rect(bar).Min.x, *bars_x) << bar;
        }
    }
    EXPECT_EQ(figures_seen.size(), 8u);
}

// Closing the day lengthens the status and a later correction adds the
// difference line: neither moves the day's buttons or the cards below.
TEST_P(BusyClosingDay, ClosingAndCorrectingMoveNoButtonAndNoCard) {
    fill();
    fresh_frames();
    const char* buttons[] = {"영업 마감", "요약 인쇄", "주차 내역 인쇄", "CSV 저장"};
    std::vector<ImRect> before;
    for (const char* label : buttons) {
        ASSERT_TRUE(widgets.has(label)) << label;
        before.push_back(widgets.rect(label));
    }
    ASSERT_TRUE(widgets.has("card:stores"));
    const ImRect cards = widgets.rect("card:stores");

    h.app().ui.dialog = CloseDayDialog{"2026-12-11"};
    h.frames(2);  // measured, then shown
    h.advance_seconds(0.3);
    h.press(Key::Enter);
    h.frames(2);
    ASSERT_TRUE(h.app().store.last_closing("2026-12-11"));
    fresh_frames(2);
    buttons[0] = "마감 다시 확정";
    const auto buttons_in_place = [&](const char* when) {
        for (std::size_t i = 0; i < std::size(buttons); ++i) {
            ASSERT_TRUE(widgets.has(buttons[i])) << buttons[i] << " " << when;
            EXPECT_EQ(widgets.rect(buttons[i]).Min.x, before[i].Min.x) << buttons[i] << " " << when;
            EXPECT_EQ(widgets.rect(buttons[i]).Min.y, before[i].Min.y) << buttons[i] << " " << when;
        }
        EXPECT_EQ(widgets.rect("card:stores").Min.y, cards.Min.y) << when;
    };
    buttons_in_place("after the closing");

    // A car settled on the closed day afterwards: the takings differ from the closing's.
    test::ParkRow late;
    late.in_at = "2026-12-11 20:00:00";
    late.out_at = "2026-12-11 21:00:00";
    late.fee_after = 7000;
    insert(late);
    h.advance_seconds(31);  // the list refresh reads the changed day
    fresh_frames(3);
    ASSERT_TRUE(records().report_cache && records().report_cache->view);
    ASSERT_TRUE(records().report_cache->view->difference);
    buttons_in_place("after a correction");
}

INSTANTIATE_TEST_SUITE_P(BoothSizes, BusyClosingDay, ::testing::Values(ImVec2(1280, 720), ImVec2(1600, 900)),
                         [](const ::testing::TestParamInfo<ImVec2>& size) {
                             return std::to_string(static_cast<int>(size.param.x));
                         });

}  // namespace
}  // namespace pomi
