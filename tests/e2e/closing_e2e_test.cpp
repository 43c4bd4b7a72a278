// The day closing in the real program: the script's "tab:close", "closeday"
// and "handover" commands, the day summary on a pseudo-terminal printer, and
// the closing screen's day, week and month views in each theme at 1280 × 720.
#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/printer_pty.h"
#include "tests/e2e/settings.h"
#include "tests/e2e/x_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/src/clock.h"
#include "printout/closing_layouts.h"
#include "store/store.h"
#include "tests/support/store_access.h"

namespace pomi::e2e {
namespace {

using namespace std::chrono_literals;

class ClosingE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(prepare()); }

    // A fresh folder, whose first start creates the database; then today gets
    // one exit of 4,000원 at 공예관 and two cars still parked, and yesterday one
    // exit of 2,000원.
    void prepare() {
        folder_ = std::make_unique<PomiFolder>();
        const Outcome first = folder_->run("quit");
        ASSERT_EQ(first.exit_code, 0) << first.output;
        const std::int64_t now = clock::wall_seconds();
        today_ = format_local(now, "%Y-%m-%d");
        const std::string yesterday = format_local(now - 86400, "%Y-%m-%d");
        Result<Store> store = Store::open(folder_->data());
        ASSERT_TRUE(store) << store.error().text();
        const auto row = [&](const std::string& last4, const std::string& status, const std::string& day,
                             const std::string& time, std::int64_t fee) {
            const std::string in_at = day + " " + time;
            const std::string out = status == "out" ? "'" + in_at + "'" : "NULL";
            const std::string biz_out = status == "out" ? "'" + day + "'" : "NULL";
            ASSERT_TRUE(test::store_db(*store).exec(
                "INSERT INTO parks(last4, plate, status, store_id_in, store_id, store_name, in_at, out_at, biz_in, "
                "biz_out, park_min, fee_before, fee_after, created_at) VALUES('" + last4 + "', '" + last4 + "', '" +
                status + "', 1, 1, '공예관', '" + in_at + "', " + out + ", '" + day + "', " + biz_out + ", 60, " +
                std::to_string(fee) + ", " + std::to_string(fee) + ", '" + in_at + "')"));
        };
        row("1001", "out", today_, "00:10:00", 4000);
        row("2002", "in", today_, "00:20:00", 0);
        row("3003", "in", today_, "00:30:00", 0);
        row("4004", "out", yesterday, "09:00:00", 2000);
    }

    std::unique_ptr<PomiFolder> folder_;
    std::string today_;
};

TEST_F(ClosingE2E, ClosingTheDayHandsTheCarsOverAndPrintsItsSummary) {
    PrinterPty port;
    ASSERT_FALSE(port.device().empty());
    // The program closes its own today. When midnight in Korea passed between
    // the seeding and the closing, the day it closed holds none of the seeded
    // cars: then the same runs once more, in a fresh folder seeded for the new day.
    std::string bytes;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) {
            ASSERT_NO_FATAL_FAILURE(prepare());
        }
        ASSERT_NO_FATAL_FAILURE(write_settings(folder_->data(), printer_settings(port.device())));
        Process program = folder_->start(
            {.script = "tab:close|shot:close|closeday|wait:10|shot:confirm|waitfor:dialog|key:Enter|waitfor:idle|shot:closed|"
                       "handover|wait:10|shot:correction"});
        ASSERT_TRUE(folder_->wait_for(folder_->shots() / "correction.bmp"));
        bytes = port.read_printout();
        program.close_window();
        const Outcome run = program.wait();
        ASSERT_FALSE(run.timed_out) << run.output;
        EXPECT_EQ(run.exit_code, 0) << run.output;
        const auto closed = query(folder_->database(), "SELECT from_date FROM closings");
        ASSERT_EQ(closed.size(), 1u);
        if (closed[0][0] == today_) break;
    }
    const PomiFolder& folder = *folder_;

    EXPECT_EQ(query(folder.database(), "SELECT version, total_after, handover_cnt FROM closings WHERE from_date='" +
                                            today_ + "'"),
              (std::vector<std::vector<std::string>>{{"1", "4000", "2"}}));
    EXPECT_EQ(query(folder.database(), "SELECT last4 FROM parks WHERE status='handover' ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"2002"}, {"3003"}}));
    EXPECT_EQ(query(folder.database(), "SELECT who, what FROM audit WHERE what='영업 마감'"),
              (std::vector<std::vector<std::string>>{{"근무자", "영업 마감"}}));

    // Read as CP949, the bytes hold the day summary of the stored day, line by
    // line in order (all but its print time, taken when it was printed).
    Result<Store> store = Store::open(folder.data());
    ASSERT_TRUE(store) << store.error().text();
    const std::string text = from_cp949(bytes);
    ASSERT_FALSE(text.empty()) << bytes.size() << " bytes";
    const Printout expected =
        layout_closing_summary(today_, store->store_summary(today_, today_), store->handover_cars(), {}, {}, true, 1,
                               ShopTexts{"포미 빌딩 주차장", ""});
    std::size_t at = 0;
    for (const PrintLine& line : expected) {
        if (line.text.empty() || line.text.starts_with("1판 · 인쇄")) continue;
        const std::size_t found = text.find(line.text, at);
        ASSERT_NE(found, std::string::npos) << line.text << "\n" << text;
        at = found + line.text.size();
    }
    EXPECT_NE(text.find("받은 돈 합계"), std::string::npos);
    EXPECT_NE(text.find("4,000원"), std::string::npos);
    EXPECT_NE(text.find("보안실 인계 2대 (보정 기다림)"), std::string::npos);
    EXPECT_NE(text.find(" 2002 티켓2 공예관"), std::string::npos);
}

// The three period chips at the top left of the closing screen: the first run
// of one colour at least 40 wide that differs from the screen's background,
// below the top bar; the chips are as wide as each other.
struct Chips {
    int left = 0;
    int width = 0;
    int middle_y = 0;
    int centre_x(int index) const { return left + index * (width + 8) + width / 2; }
};

std::optional<Chips> find_chips(const Bmp& shot) {
    const std::uint32_t background = shot.rgb(4, shot.height() / 2);
    int below_bar = 0;
    while (below_bar < 200 && shot.rgb(4, below_bar) != background) ++below_bar;
    for (int y = below_bar; y < below_bar + 120; ++y) {
        for (int x = 10; x < 500;) {
            const std::uint32_t c = shot.rgb(x, y);
            int end = x;
            while (end < 500 && shot.rgb(end, y) == c) ++end;
            if (c != background && end - x >= 40) {
                // Below the rounded corners the fill spans the whole chip.
                const int fill_y = y + 10;
                int left = x;
                const std::uint32_t fill = shot.rgb(x + (end - x) / 2, fill_y);
                while (left > 0 && shot.rgb(left - 1, fill_y) == fill) --left;
                int right = x + (end - x) / 2;
                while (right < shot.width() && shot.rgb(right, fill_y) == fill) ++right;
                return Chips{left - 1, right - left + 2, y + 19};
            }
            x = end;
        }
    }
    return std::nullopt;
}

TEST_F(ClosingE2E, TheClosingScreenInEveryThemeAndPeriod) {
    const Screen screen(sized_display(1280, 720));
    std::filesystem::create_directories(folder_->shots());
    for (const char* theme : {"B", "C", "A"}) {
        SCOPED_TRACE(theme);
        Process program = folder_->start({.script = std::string("theme:") + theme + "|tab:close|wait:20|shot:ready-" + theme,
                                         .display = sized_display(1280, 720)});
        ASSERT_TRUE(folder_->wait_for(folder_->shots() / ("ready-" + std::string(theme) + ".bmp")));
        const std::string name = std::string("closing-") + theme;
        const Bmp day = screen.capture_settled(folder_->shots() / (name + "-day.bmp"));
        const std::optional<Chips> chips = find_chips(day);
        ASSERT_TRUE(chips) << "no period chips";
        screen.click(chips->centre_x(1), chips->middle_y);
        const Bmp week = screen.capture_settled(folder_->shots() / (name + "-week.bmp"), &day);
        screen.click(chips->centre_x(2), chips->middle_y);
        const Bmp month = screen.capture_settled(folder_->shots() / (name + "-month.bmp"), &week);
        program.close_window();
        const Outcome run = program.wait();
        ASSERT_FALSE(run.timed_out) << run.output;
        EXPECT_EQ(run.exit_code, 0) << run.output;

        EXPECT_EQ(day.width(), 1280);
        EXPECT_EQ(day.height(), 720);
        EXPECT_TRUE(day.bytes != week.bytes) << "the week chip changed nothing";
        EXPECT_TRUE(week.bytes != month.bytes) << "the month chip changed nothing";
    }
}

}  // namespace
}  // namespace pomi::e2e
