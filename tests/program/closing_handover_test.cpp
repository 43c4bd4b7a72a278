// The day closing with every feature as the program registers them: the cars
// it hands over wait in the security-office list, and "입력" there opens the
// correction whose ledger amount settles a car, which then leaves the list
// and counts in the day's figures.
#include <gtest/gtest.h>

#include "app/dialog_context.h"
#include "records/closing_texts.h"
#include "records/period_report.h"
#include "records/records_state.h"
#include "tests/program/program_features.h"
#include "tests/support/app_harness.h"
#include "tests/ui/plain_context.h"

namespace pomi {
namespace {

TEST(ClosingHandover, HandedOverCarsWaitInTheListUntilTheirCorrectionSettlesThem) {
    testing::AppHarness h({.now = "2026-12-11 21:00:00"});
    testing::register_program_features(h.registry);
    testing::WidgetFinder widgets;
    h.frame();
    App& app = h.app();
    const StoreRow store = app.lists.stores.front();
    for (const char* in_at : {"2026-12-11 09:00:00", "2026-12-11 10:00:00"})
        ASSERT_TRUE(app.store.insert_entry("1111", "", store, "", in_at));
    app.refresh_lists();

    app.ui.dialog = CloseDayDialog{"2026-12-11"};
    h.frames(2);  // measured, then shown
    h.advance_seconds(kDialogKeysDelayMillis / 1000.0);  // the confirmation is seen before Enter counts
    h.press(Key::Enter);
    h.frame();
    ASSERT_EQ(app.lists.handover.size(), 2u);
    EXPECT_EQ(app.store.last_closing("2026-12-11")->total_after, 0);

    // The keypad's reminder opens the list; "입력" of the second car opens its correction.
    app.ui.dialog = HandoverDialog{};
    widgets.clear();
    h.frames(2);
    ASSERT_TRUE(widgets.has("입력"));
    ASSERT_TRUE(widgets.has("닫기"));
    h.click(widgets.centre("입력"));
    h.frame();
    ASSERT_TRUE(app.ui.dialog);
    auto* exit = std::get_if<ExitDialog>(&*app.ui.dialog);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->mode, ExitMode::Correction);
    const std::int64_t corrected_id = exit->park.id;
    EXPECT_EQ(corrected_id, app.lists.handover[1].id);

    // The security office's ledger: left at 19:30, 7,000원 received.
    exit->exit_time_text = "1930";
    exit->follow_clock = false;
    exit->ledger_amount_text = "7,000";
    widgets.clear();
    h.frames(2);
    ASSERT_TRUE(widgets.has("보정 저장 → 그날 마감에 더함"));
    h.click(widgets.centre("보정 저장 → 그날 마감에 더함"));
    h.frame();
    const Park settled = *app.store.park_by_id(corrected_id);
    EXPECT_EQ(settled.status, ParkStatus::Out);
    EXPECT_TRUE(settled.corrected);
    EXPECT_EQ(settled.fee_after, 7000);
    EXPECT_EQ(settled.biz_out, "2026-12-11");
    EXPECT_EQ(settled.out_at, "2026-12-11 19:30:00");

    // It left the list; the other car still waits.
    ASSERT_EQ(app.lists.handover.size(), 1u);
    EXPECT_NE(app.lists.handover[0].id, corrected_id);

    // The day's report counts it among the corrected cars and says the money changed since the closing.
    app.ui.dialog.reset();
    app.ui.screen = Screen::Closing;
    h.frames(2);
    const RecordsState& records = records_state(app);
    ASSERT_TRUE(records.report_cache);
    const PeriodReport& day = *records.report_cache->report;
    ASSERT_EQ(day.corrected.size(), 1u);
    EXPECT_EQ(day.corrected[0].id, corrected_id);
    EXPECT_EQ(handover_title(1, day.corrected), "보안실 인계 1대 · 보정 1대 (7,000원)");
    ASSERT_TRUE(day.closing);
    EXPECT_EQ(*closing_difference_line(*day.closing, day.stores),
              "마감 때 0원 → 보정·고침 뒤 7,000원 (차이 7,000원) — '마감 다시 확정'으로 굳히세요");
}

}  // namespace
}  // namespace pomi
