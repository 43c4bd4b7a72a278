// The banner line at the booth's smallest windows when an earlier copy left a
// long notice (failed printouts) and the records' file was made new beside a
// copy: the program's own messages stand whole above the notice, the notice
// holds every character and scrolls to its end inside four lines, and its
// file goes only once the attendant closed it.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>
#include <cfloat>
#include <fstream>
#include <string>

#include "app/left_notice.h"
#include "core/src/text.h"
#include "tests/program/program_features.h"
#include "tests/support/app_harness.h"
#include "ui/fonts.h"
#include "ui/message_line.h"
#include "ui/widgets.h"
#include "tests/ui/plain_context.h"

namespace pomi {
namespace {

namespace fs = std::filesystem;

struct BannerLayout {
    ImVec2 size;
    bool clock_back = false;  // the clock's warning after the records' message
};

constexpr const char* kClockWarning =
    "PC 시계가 뒤로 갔어요 — 마지막 기록 2026-12-12 08:30, 지금 2026-12-11 09:00. 시계를 확인하세요.";

// What an updating copy leaves when the printer was out at its end: a line
// for each car that lacks its receipt, and the worker that did not finish.
std::string failed_printouts_notice() {
    std::string text;
    for (int car = 0; char_count(text) < 560; ++car)
        text += std::to_string(3377 + car) + "(티켓 " + std::to_string(120 + car) +
                ") 출차는 저장했어요. 영수증 인쇄 실패: 프린터가 대답하지 않아요(COM3)\n";
    return text + "인쇄나 백업이 10초 안에 끝나지 않아 그대로 닫았어요.";
}

bool lies_within(const ImRect& outer, const ImRect& inner) {
    return inner.Min.x >= outer.Min.x && inner.Min.y >= outer.Min.y && inner.Max.x <= outer.Max.x &&
           inner.Max.y <= outer.Max.y;
}

// The child window that shows the notice's text.
ImGuiWindow* notice_area(const ImRect& text) {
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->ParentWindow != nullptr && std::string(window->Name).starts_with("##banner_panel/") &&
            window->Rect().Contains(text.GetCenter()))
            return window;
    return nullptr;
}

class BannerMessagesTest : public ::testing::TestWithParam<BannerLayout> {};

TEST_P(BannerMessagesTest, ALongNoticeAndTheMissingRecordsStandWholeAndTheNoticeGoesWhenClosed) {
    const BannerLayout layout = GetParam();
    testing::AppHarness h({.window_size = layout.size});
    testing::register_program_features(h.registry);
    testing::WidgetFinder finder;
    fs::create_directories(h.data_dir() / "backup");
    std::ofstream(h.data_dir() / "backup" / "pomi-parking-20261210.db") << "copy";
    const std::string notice = failed_printouts_notice();
    ASSERT_GE(char_count(notice), 600u);
    std::ofstream(h.data_dir() / kLeftNoticeName) << notice;

    // The start, as the program makes it.
    h.start();
    show_left_notice(h.app());
    ASSERT_TRUE(h.app().ui.banner);
    const std::string records = *h.app().ui.banner;
    EXPECT_NE(records.find("가장 최근: pomi-parking-20261210.db."), std::string::npos) << records;
    if (layout.clock_back) h.app().ui.banner = records + " · " + kClockWarning;
    ASSERT_TRUE(h.app().ui.notice);
    EXPECT_EQ(h.app().ui.notice->text(), notice);
    h.frames(2);

    const ImRect window(ImVec2(0.0f, 0.0f), layout.size);
    const ImGuiWindow* panel = ImGui::FindWindowByName("##banner_panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(lies_within(window, panel->Rect()));
    EXPECT_EQ(panel->ScrollMax.y, 0.0f);
    EXPECT_FLOAT_EQ(ImGui::FindWindowByName("##keypad_panel")->Pos.y, panel->Pos.y + panel->Size.y);

    // The records' message (and the clock's) whole, in all its lines, above the notice.
    const ImRect own = finder.rect("banner:text");
    const ImRect own_close = finder.rect("banner:닫기");
    ImFont* face = font(16.0f, true);
    const std::string& said = *h.app().ui.banner;
    const float whole = face->CalcTextSizeA(face->FontSize, FLT_MAX, own_close.Min.x - ImGui::GetStyle().ItemSpacing.x - own.Min.x,
                                            said.data(), said.data() + said.size()).y;
    EXPECT_GE(whole, 2.0f * face->FontSize);
    EXPECT_FLOAT_EQ(own.GetHeight(), whole);
    const ImRect text = finder.rect("notice:text");
    const ImRect close = finder.rect("notice:닫기");
    EXPECT_GE(text.Min.y, own.Max.y);
    EXPECT_GE(close.Min.y, own_close.Max.y);
    for (const ImRect& part : {own, own_close, text, close}) EXPECT_TRUE(lies_within(panel->Rect(), part));

    // The notice shows four lines and holds the rest: the wheel brings its end into view.
    EXPECT_FLOAT_EQ(text.GetHeight(), 4.0f * face->FontSize);
    ImGuiWindow* area = notice_area(text);
    ASSERT_NE(area, nullptr);
    EXPECT_FLOAT_EQ(area->ContentSize.y, h.app().ui.notice->extent(16.0f, true, area->ContentRegionRect.GetWidth()).y);
    EXPECT_GT(area->ScrollMax.y, 0.0f);
    h.window().mouse_to(text.GetCenter());
    for (int i = 0; i < 100 && area->Scroll.y < area->ScrollMax.y; ++i) {
        ImGui::GetIO().MouseWheel = -1.0f;
        h.frame();
    }
    EXPECT_FLOAT_EQ(area->Scroll.y, area->ScrollMax.y);
    EXPECT_TRUE(fs::exists(h.data_dir() / kLeftNoticeName)) << "the notice was not closed";

    // Closed: the notice and its file go; the records' message stays.
    const float with_notice = panel->Size.y;
    h.click(close.GetCenter());
    EXPECT_FALSE(h.app().ui.notice);
    EXPECT_FALSE(fs::exists(h.data_dir() / kLeftNoticeName));
    EXPECT_TRUE(h.app().ui.banner);
    h.frame();
    EXPECT_LT(ImGui::FindWindowByName("##banner_panel")->Size.y, with_notice);
}

INSTANTIATE_TEST_SUITE_P(BoothSizes, BannerMessagesTest,
                         ::testing::Values(BannerLayout{ImVec2(1280.0f, 720.0f)}, BannerLayout{ImVec2(1280.0f, 640.0f), true}),
                         [](const ::testing::TestParamInfo<BannerLayout>& info) {
                             return std::to_string(static_cast<int>(info.param.size.y)) +
                                    (info.param.clock_back ? "_clock" : "");
                         });

}  // namespace
}  // namespace pomi
