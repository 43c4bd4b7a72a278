// The banner's messages in a bare ImGui context: each stands whole beside its
// "닫기", its first line centred on the button; a long notice shows its first
// lines and scrolls to its end inside its own area.
#include "ui/message_line.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>

#include "tests/ui/plain_context.h"

namespace pomi {
namespace {

using testing::PlainContext;
using testing::WidgetFinder;

constexpr ImU32 kRed = IM_COL32(200, 0, 0, 255);

// `count` characters of words, longer than any one cut.
std::string long_text(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; text.size() < count; ++i) text += "word" + std::to_string(i) + " ";
    return text.substr(0, count);
}

TEST(MessageLine, AOneLineTextIsCentredOnItsButtonWhichClosesIt) {
    PlainContext ui(ImVec2(1280.0f, 640.0f));
    WidgetFinder finder;
    std::optional<std::string> banner = "PC clock went back";
    auto draw = [&] {
        if (banner && message_line(*banner, kRed)) banner.reset();
    };
    ui.frame(draw);
    const ImRect text = finder.rect("banner:text");
    const ImRect close = finder.rect("banner:닫기");
    EXPECT_NEAR(text.GetCenter().y, close.GetCenter().y, 0.5f);
    EXPECT_LT(text.Max.x, close.Min.x);
    EXPECT_FLOAT_EQ(message_line_height(*banner, 1280.0f), close.GetHeight());
    ui.click(close.GetCenter(), draw);
    EXPECT_FALSE(banner.has_value());
}

// A text of 600 characters (the program's own messages with a long data
// folder) is drawn whole, not cut at the bound of one line.
TEST(MessageLine, ALongTextStandsWholeBesideItsButton) {
    PlainContext ui(ImVec2(1280.0f, 640.0f));
    WidgetFinder finder;
    const std::string text = long_text(600);
    ui.frame([&] { message_line(text, kRed); });
    const ImRect drawn = finder.rect("banner:text");
    const ImRect close = finder.rect("banner:닫기");
    const ImVec2 whole = ImGui::GetFont()->CalcTextSizeA(ImGui::GetFont()->FontSize, FLT_MAX, drawn.GetWidth() + 1.0f,
                                                         text.data(), text.data() + text.size());
    EXPECT_GE(whole.y, 4.0f * ImGui::GetFont()->FontSize) << "the text did not wrap";
    EXPECT_NEAR(drawn.GetHeight(), whole.y, ImGui::GetFont()->FontSize * 0.5f);
    EXPECT_LE(drawn.Max.x, close.Min.x);
    EXPECT_NEAR(message_line_height(text, 1280.0f), drawn.Max.y - close.Min.y, 0.5f);
}

TEST(ScrolledMessage, ALongNoticeShowsItsFirstLinesAndScrollsToItsEnd) {
    PlainContext ui(ImVec2(1280.0f, 640.0f));
    WidgetFinder finder;
    const WrappedText notice(long_text(5000), 64 * 1024);
    const WrappedText short_notice("printer out of paper");
    int closed = 0;
    auto draw = [&] {
        if (scrolled_message(short_notice, kRed, 4, "short")) ++closed;
        if (scrolled_message(notice, kRed, 4, "notice")) ++closed;
    };
    ui.frame(draw);
    ui.frame(draw);
    const float line = ImGui::GetFont()->FontSize;

    // A short one takes its own lines and does not scroll.
    const ImRect short_text = finder.rect("short:text");
    EXPECT_FLOAT_EQ(short_text.GetHeight(), line);
    EXPECT_NEAR(short_text.GetCenter().y, finder.rect("short:닫기").GetCenter().y, 0.5f);

    // A long one shows four lines and holds the rest below them.
    const ImRect area = finder.rect("notice:text");
    EXPECT_FLOAT_EQ(area.GetHeight(), 4.0f * line);
    EXPECT_FLOAT_EQ(scrolled_message_height(notice, 1280.0f, 4), area.Max.y - finder.rect("notice:닫기").Min.y);
    ImGuiWindow* child = nullptr;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (std::string(window->Name).find("##text") != std::string::npos &&
            window->Rect().Contains(area.GetCenter()))
            child = window;
    ASSERT_NE(child, nullptr);
    // All 5,000 characters are there to scroll to, not a paragraph's 2,000.
    EXPECT_EQ(notice.text().size(), 5000u);
    EXPECT_FLOAT_EQ(child->ContentSize.y, notice.extent(16.0f, true, child->ContentRegionRect.GetWidth()).y);
    EXPECT_GT(child->ScrollMax.y, 20.0f * line);

    // The wheel over it brings its end into view.
    ui.mouse(area.GetCenter(), false);
    for (int i = 0; i < 1000 && child->Scroll.y < child->ScrollMax.y; ++i) {
        ImGui::GetIO().MouseWheel = -1.0f;
        ui.frame(draw);
    }
    EXPECT_FLOAT_EQ(child->Scroll.y, child->ScrollMax.y);
    EXPECT_NEAR(child->ContentSize.y - child->Scroll.y, 4.0f * line, 0.5f);

    ui.click(finder.centre("notice:닫기"), draw);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace pomi
