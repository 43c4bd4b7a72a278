// The desk's dialogs at 1280 x 720 with the real fonts: nothing is cut, a long
// plate never pushes the amount out, the exit dialog with every row open keeps
// its header and buttons in the window and in place, the reason labels line
// up with their chips, and the new-entry dialog's time field and empty store
// list.
#include <gtest/gtest.h>

#include "app/record_detail.h"
#include "desk/car_lines.h"
#include "desk/exit_dialog_rows.h"
#include "desk/new_entry_dialog.h"
#include "dialog_harness.h"
#include "printout/number_text.h"

namespace pomi {
namespace {

class BoothFitFramesTest : public test::DialogFrameTest {
protected:
    ImVec2 window_size() const override { return ImVec2(1280.0f, 720.0f); }

    void press(const std::string& label) {
        fresh_frames();
        click(label);
        win().frame();
    }

    static bool inside(const ImRect& outer, const ImRect& inner) {
        return inner.GetWidth() > 0.0f && inner.Min.x >= outer.Min.x && inner.Min.y >= outer.Min.y &&
               inner.Max.x <= outer.Max.x && inner.Max.y <= outer.Max.y;
    }
    ImRect window_rect() const { return ImRect(ImVec2(0.0f, 0.0f), window_size()); }
};

TEST_F(BoothFitFramesTest, AHistoryLineLongerThanTheDialogWrapsInsideIt) {
    const Park car = park_car("4821", "2026-12-11 09:00:00");
    const std::string after = "3장 · 주차권 1시간, 주차권 1시간, 주차권 30분 · 전액 할인(영수증 분실) · 영수증 다시 인쇄함";
    store().audit(kWhoAuto, "다시 정산", car.id, "12,000원 · 할인 없음 · 출차 10:40", after,
                  "이미 나갔는데 처리가 늦음 — 손님이 먼저 나가시고 나중에 알려 주심");
    app().ui.dialog = load_record_detail(app(), car.id);
    fresh_frames(2);
    ASSERT_TRUE(dialog_shown());

    const RecordDetailDialog* d = dialog<RecordDetailDialog>();
    ASSERT_TRUE(d);
    const std::string line = "history:" + record_history_line(d->history.back());
    ASSERT_TRUE(drawn(line)) << line;
    const ImRect rect = rect_of(line);
    EXPECT_TRUE(inside(dialog_rect(), rect));
    // Wrapped onto further lines rather than cut at the edge.
    EXPECT_GT(rect.GetHeight(), text_size("0", 14.0f, false).y * 1.5f);
}

TEST_F(BoothFitFramesTest, TheSettleReasonFieldHoldsTheLongestReason) {
    park_car("4821", "2026-12-11 09:00:00");
    enter_number("4821");
    press("10분 전");  // a manual exit time asks for a reason
    press("이미 나갔는데 처리가 늦음");
    ASSERT_EQ(dialog<ExitDialog>()->settle_reason, "이미 나갔는데 처리가 늦음");
    fresh_frames();
    const float needed = text_size("이미 나갔는데 처리가 늦음", 17.0f, false).x + ImGui::GetStyle().FramePadding.x * 2.0f;
    EXPECT_GE(rect_of("settle_reason").GetWidth(), needed);
    EXPECT_GE(settle_reason_field_width(), needed);
    EXPECT_TRUE(inside(dialog_rect(), rect_of("settle_reason")));
}

TEST_F(BoothFitFramesTest, AVeryLongPlateNeverPushesTheAmountOut) {
    std::string plate;
    for (int i = 0; i < 60; ++i) plate += "서울12가";
    plate += "4821";
    const Park car = park_car("4821", "2026-12-11 09:00:00", "공예관", plate);
    set_now("2026-12-11 10:30:00");
    enter_number("4821");
    fresh_frames();
    ASSERT_TRUE(dialog<ExitDialog>());
    const FeeResult fee = compute_fee(store_named("공예관").policy, 90, {});
    const std::string amount = "amount:" + money_text(fee.fee_after) + "원";
    ASSERT_TRUE(drawn(amount));
    EXPECT_TRUE(inside(dialog_rect(), rect_of(amount)));
    EXPECT_TRUE(inside(window_rect(), dialog_rect()));
    EXPECT_LT(dialog_rect().GetWidth(), 900.0f);

    // The same plate in the record's header after the car left.
    press("출차 (Enter)");
    ASSERT_FALSE(app().ui.dialog);
    app().ui.dialog = load_record_detail(app(), car.id);
    fresh_frames(2);
    const std::string stored = "amount:" + money_text(reread(car).fee_after) + "원";
    ASSERT_TRUE(drawn(stored));
    EXPECT_TRUE(inside(dialog_rect(), rect_of(stored)));
    EXPECT_TRUE(inside(window_rect(), dialog_rect()));
}

TEST_F(BoothFitFramesTest, EveryRowOpenTheButtonsStayInTheWindowAndInPlace) {
    park_car("4821", "2026-12-11 09:00:00");
    set_now("2026-12-11 10:30:00");
    enter_number("4821");
    fresh_frames();
    const std::string confirm = "출차 (Enter)";
    ASSERT_TRUE(drawn(confirm));
    const ImRect first = rect_of(confirm);
    const ImRect first_dialog = dialog_rect();

    // Each click opens more rows; the buttons and the dialog's frame never move.
    for (const char* label : {"전액 할인", "10분 전", "더 보기", "위치 바꾸기"}) {
        press(label);
        fresh_frames(2);
        ASSERT_TRUE(drawn(confirm)) << label;
        EXPECT_EQ(rect_of(confirm).Min.x, first.Min.x) << label;
        EXPECT_EQ(rect_of(confirm).Min.y, first.Min.y) << label;
        EXPECT_EQ(dialog_rect().Min.y, first_dialog.Min.y) << label;
        EXPECT_EQ(dialog_rect().Max.y, first_dialog.Max.y) << label;
        // Rows opened at the end of the scrolling area are scrolled into view above the buttons.
        if (std::string_view(label) == "더 보기") {
            EXPECT_LT(rect_of("입차 취소").Max.y, first.Min.y);
        }
        if (std::string_view(label) == "위치 바꾸기") {
            EXPECT_LT(rect_of("없음").Max.y, first.Min.y);
        }
    }
    const ExitDialog* d = dialog<ExitDialog>();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->full_applied && d->more_open && d->location_open && !d->follow_clock);

    EXPECT_TRUE(inside(window_rect(), dialog_rect()));
    EXPECT_TRUE(inside(dialog_rect(), rect_of(confirm)));
    EXPECT_TRUE(inside(dialog_rect(), rect_of("출차 + 영수증")));
    EXPECT_TRUE(inside(dialog_rect(), rect_of("닫기")));
    const FeeResult fee = compute_fee(store_named("공예관").policy, 90, d->discounts);
    const std::string amount = "amount:" + money_text(fee.fee_after) + "원";
    ASSERT_TRUE(drawn(amount));
    EXPECT_TRUE(inside(dialog_rect(), rect_of(amount)));

    // Closing the rows again moves nothing either.
    press("더 보기");
    fresh_frames(2);
    EXPECT_EQ(rect_of(confirm).Min.y, first.Min.y);
}

// Two quick clicks on one voucher chip at the same spot apply two sheets: the
// first sheet adds nothing above the chip that would move it away.
TEST_F(BoothFitFramesTest, TwoClicksOnAVoucherAtOneSpotApplyTwoSheets) {
    park_car("7070", "2026-12-11 09:00:00", "패션");
    set_now("2026-12-11 12:10:00");
    enter_number("7070");
    fresh_frames();
    ASSERT_TRUE(drawn("할인권 1시간"));
    const ImVec2 spot = centre("할인권 1시간");
    win().click(spot);
    clock::advance(400);
    win().click(spot);
    fresh_frames(2);

    const ExitDialog* d = dialog<ExitDialog>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->discounts.size(), 2u);
    EXPECT_TRUE(drawn("할인권 1시간 ×2"));
    EXPECT_TRUE(drawn("amount:6,000원"));
}

// After any click in the exit dialog, every control that was drawn at or above
// the pointer is still where it was: what a click opens grows below it.
TEST_F(BoothFitFramesTest, AClickMovesNoControlAtOrAboveThePointer) {
    park_car("7070", "2026-12-11 09:00:00", "패션");
    set_now("2026-12-11 12:10:00");
    enter_number("7070");
    for (const char* label : {"할인권 1시간", "할인권 1시간 ×1", "−", "할인 지우기", "할인권 1시간", "할인권 1시간 ×1",
                              "할인권 1시간 ×2", "전액 할인", "10분 전", "지금", "전액 할인"}) {
        fresh_frames(2);
        ASSERT_TRUE(drawn(label)) << label;
        const std::map<std::string, ImRect> before = placed();
        const ImVec2 spot = centre(label);
        win().click(spot);
        fresh_frames(2);
        for (const auto& [name, rect] : before) {
            if (rect.Min.y > spot.y || !drawn(name)) continue;
            EXPECT_EQ(rect_of(name).Min.x, rect.Min.x) << name << " after " << label;
            EXPECT_EQ(rect_of(name).Min.y, rect.Min.y) << name << " after " << label;
        }
    }
}

// "위치 바꾸기" clicked twice 0.4 s apart with every row open: the first
// click opens the location chips without moving anything, so the second
// lands on "위치 바꾸기" again and no chip changes the car's location.
TEST_F(BoothFitFramesTest, ASecondQuickClickNeverLandsOnALocationChipTheFirstOpened) {
    const Park car = park_car("4821", "2026-12-11 09:00:00");
    set_now("2026-12-11 10:30:00");
    enter_number("4821");
    for (const char* label : {"전액 할인", "10분 전", "더 보기"}) press(label);
    fresh_frames(2);
    ASSERT_TRUE(drawn("위치 바꾸기"));
    const ImRect button = rect_of("위치 바꾸기");
    const ImVec2 spot = button.GetCenter();

    win().click(spot);
    fresh_frames(3);
    ASSERT_TRUE(dialog<ExitDialog>()->location_open);
    ASSERT_TRUE(drawn("없음"));
    EXPECT_EQ(rect_of("위치 바꾸기").Min.y, button.Min.y);  // nothing scrolled under the pointer
    clock::advance(400);
    win().click(spot);
    fresh_frames(3);

    EXPECT_EQ(reread(car).loc_short, car.loc_short);
    for (const ParkHistoryRow& row : store().park_history(car.id)) EXPECT_NE(row.what, "위치 변경");
    EXPECT_FALSE(dialog<ExitDialog>()->location_open);  // the second click closed them again
}

// With only "전액 할인" on, opening and closing the location chips moves no
// control of the rows: the chips' place is kept while they are closed.
TEST_F(BoothFitFramesTest, OpeningAndClosingTheLocationChipsMovesNoRow) {
    park_car("4821", "2026-12-11 09:00:00");
    set_now("2026-12-11 10:30:00");
    enter_number("4821");
    press("전액 할인");
    press("더 보기");
    fresh_frames(2);
    const std::map<std::string, ImRect> closed = placed();
    for (int open = 0; open < 2; ++open) {
        press("위치 바꾸기");
        fresh_frames(2);
        ASSERT_EQ(dialog<ExitDialog>()->location_open, open == 0);
        for (const auto& [name, rect] : closed) {
            if (!drawn(name)) continue;
            EXPECT_EQ(rect_of(name).Min.y, rect.Min.y) << name << (open == 0 ? " after opening" : " after closing");
        }
    }
}

// Applying the minutes of a certificate turns its chip from "…분" to "✓"
// without narrowing it: the minutes box and the buttons after it stay put.
TEST_F(BoothFitFramesTest, ApplyingACertificatesMinutesMovesNothingAfterItsChip) {
    park_car("4821", "2026-12-11 09:00:00");
    set_now("2026-12-11 10:30:00");
    enter_number("4821");
    press("minutes");
    win().type("45");
    win().frame();
    fresh_frames(2);
    const char* after_chip[] = {"minutes", "30", "60", "90", "120", "전액 할인"};
    std::map<std::string, ImRect> before;
    for (const char* label : after_chip) {
        ASSERT_TRUE(drawn(label)) << label;
        before[label] = rect_of(label);
    }
    const ImRect chip = rect_of("확인증 …분");
    press("확인증 …분");
    fresh_frames(2);
    ASSERT_TRUE(drawn("확인증 ✓"));
    EXPECT_EQ(rect_of("확인증 ✓").Min.x, chip.Min.x);
    EXPECT_EQ(rect_of("확인증 ✓").Max.x, chip.Max.x);
    for (const auto& [label, rect] : before) {
        EXPECT_EQ(rect_of(label).Min.x, rect.Min.x) << label;
        EXPECT_EQ(rect_of(label).Min.y, rect.Min.y) << label;
    }
}

TEST_F(BoothFitFramesTest, ReasonLabelsLineUpWithTheirChips) {
    park_car("4821", "2026-12-11 09:00:00");
    enter_number("4821");
    press("전액 할인");
    press("10분 전");
    fresh_frames();
    const std::string first_full_reason = app().lists.full_reasons.at(0);
    for (const auto& [label, chip] : {std::pair<std::string, std::string>{"전액 할인 사유(꼭)", first_full_reason},
                                      {"시각·정산 사유(꼭)", "이미 나갔는데 처리가 늦음"}}) {
        ASSERT_TRUE(drawn(label)) << label;
        ASSERT_TRUE(drawn(chip)) << chip;
        EXPECT_NEAR(rect_of(label).GetCenter().y, rect_of(chip).GetCenter().y, 1.0f) << label;
    }
}

// Clicking a time field selects what it holds: the typed time replaces it.
TEST_F(BoothFitFramesTest, ClickingAnEntryTimeSelectsItSoTypingReplacesIt) {
    const auto click_and_type = [&](const std::string& field, std::string_view typed) {
        fresh_frames();
        ASSERT_TRUE(drawn(field));
        click(field);
        win().frame();
        win().type(typed);
        win().frames(2);
    };
    enter_number("5678");
    ASSERT_EQ(dialog<NewEntryDialog>()->time_text, "1000");
    click_and_type("time", "0930");
    EXPECT_EQ(dialog<NewEntryDialog>()->time_text, "0930");
    win().press(Key::Escape);
    win().frames(2);

    // The new entry time of a correction, which starts from the old one.
    park_car("4821", "2026-12-11 09:00:00");
    enter_number("4821");
    press("더 보기");
    press("입차 시각 고침");
    ASSERT_TRUE(dialog<ReasonDialog>());
    ASSERT_EQ(dialog<ReasonDialog>()->time_text, "0900");
    click_and_type("new_time", "0845");
    EXPECT_EQ(dialog<ReasonDialog>()->time_text, "0845");
}

TEST_F(BoothFitFramesTest, ALongStoreNameEndsWithAnEllipsisInsideItsCard) {
    StoreRow row = app().lists.stores.back();
    row.policy.name = "포미빌딩지하식당포미빌딩지하식당포미빌딩";  // 20 syllables, the most a name may have
    ASSERT_TRUE(store().save_store(row.id, row.policy, row.color));
    app().refresh_lists();
    const std::string key = std::to_string(app().lists.stores.size()) + "  ";
    enter_number("5678");
    fresh_frames();
    ASSERT_TRUE(dialog<NewEntryDialog>());

    const ImRect card = rect_of(key + row.policy.name);
    std::optional<std::string> title;
    for (const auto& [label, rect] : placed())
        if (label.starts_with("card-text:" + key)) title = label;
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->starts_with("card-text:" + key + "포미빌딩")) << *title;
    EXPECT_TRUE(title->ends_with("…")) << *title;
    EXPECT_TRUE(inside(card, rect_of(*title)));
    // A short name stays whole.
    EXPECT_TRUE(drawn("card-text:1  " + app().lists.stores.front().policy.name));
}

TEST_F(BoothFitFramesTest, NoStoreOpenForEntriesSaysSoAndWhereToChangeIt) {
    for (const StoreRow& row : app().lists.stores) ASSERT_TRUE(store().set_store_active(row.id, false));
    app().refresh_lists();
    ASSERT_TRUE(app().lists.stores.empty());
    enter_number("5678");
    fresh_frames();
    ASSERT_TRUE(dialog<NewEntryDialog>());
    ASSERT_TRUE(drawn(kNoStoreOpenText));
    EXPECT_TRUE(inside(dialog_rect(), rect_of(kNoStoreOpenText)));
}

}  // namespace
}  // namespace pomi
