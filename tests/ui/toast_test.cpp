// A toast's box holds every line of its text: a backup written to two folders
// wraps onto more lines and the box is as high as they are.
#include "ui/toast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/plain_context.h"
#include "ui/fonts.h"
#include "ui/headless_window.h"
#include "ui/input.h"
#include "ui/theme_palette.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

// Backups written to two folders, the folders' names of many lengths, so that
// the text's lines end anywhere, also just where it may wrap (after "." or ",").
std::vector<std::string> backup_texts() {
    std::vector<std::string> texts;
    for (std::string first; first.size() < 30; first += 'x') {
        for (std::string second = "백업 USB"; second.size() < 30; second += 'y') {
            texts.push_back("백업했어요 — C:\\" + first + "\\data\\backup\\pomi-parking-20261214.db, C:\\" + second +
                            "\\pomi-parking-20261214.db");
        }
    }
    return texts;
}

TEST(ToastTest, TheBoxIsAsHighAsTheWrappedText) {
    std::vector<std::string> texts = backup_texts();
    texts.push_back("백업했어요");
    std::vector<std::string> too_low;
    FontSet fonts;
    InputLayer input;
    HeadlessWindow window{fonts, input,
                          [&](FrameContext&) {
                              too_low.clear();
                              ImFont* f = font(18.0f, true);
                              for (const std::string& text : texts) {
                                  const ImVec2 box = toast_text_size(text);
                                  const float lines = f->CalcTextSizeA(18.0f, FLT_MAX, box.x, text.c_str(),
                                                                       text.c_str() + text.size()).y;
                                  if (lines > box.y) too_low.push_back(text);
                              }
                          },
                          ImVec2(1280.0f, 720.0f)};
    window.frames(3);  // glyphs drawn for the first time are loaded after a frame
    EXPECT_TRUE(too_low.empty()) << too_low.size() << " of " << texts.size() << ", first: "
                                 << (too_low.empty() ? "" : too_low.front());
}

// A screen of buttons everywhere but the toast strip, and the toasts drawn
// over it as the window draws them; `over_strip` puts a button over the strip too.
class ToastPlacementTest : public ::testing::Test {
protected:
    const ImVec2 kDisplay{1280.0f, 720.0f};

    ImRect strip() const { return ImRect(ImVec2(0.0f, kDisplay.y - toast_strip_height()), ImVec2(840.0f, kDisplay.y)); }

    // One frame; the toasts it drew are in `toasts_`.
    void frame(const std::vector<const Toast*>& stack, bool over_strip) {
        finder_.clear();
        ui_.bare_frame([&] {
            const float bottom = over_strip ? kDisplay.y : strip().Min.y;
            screen_button("##screen", ImRect(ImVec2(0.0f, 0.0f), ImVec2(kDisplay.x, bottom)));
            screen_button("##keypad", ImRect(ImVec2(strip().Max.x, bottom), kDisplay));
            draw_toasts(place_toasts(stack, strip()), theme_palette(0));
        });
        toasts_.clear();
        for (const auto& [label, rect] : finder_.all())
            if (label.starts_with("toast:")) toasts_.push_back(rect);
    }

    // A click at `at`, the pointer resting there first: a frame with the button down, one with it up.
    void click(ImVec2 at, const std::vector<const Toast*>& stack, bool over_strip) {
        testing::rest_pointer_on(at);
        ui_.mouse(at, true);
        frame(stack, over_strip);
        ui_.mouse(at, false);
        frame(stack, over_strip);
    }

    testing::PlainContext ui_{kDisplay};
    testing::WidgetFinder finder_;
    std::vector<ImRect> toasts_;
    int pressed_ = 0;

private:
    // A window at `rect` that is one button.
    void screen_button(const char* name, const ImRect& rect) {
        if (rect.GetHeight() <= 0.0f) return;
        ImGui::SetNextWindowPos(rect.Min);
        ImGui::SetNextWindowSize(rect.GetSize());
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
        ImGui::Begin(name, nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        ButtonLook look;
        look.exact_size = rect.GetSize();
        if (painted_button(name, look)) ++pressed_;
        ImGui::End();
        ImGui::PopStyleVar();
    }
};

// Where only the strip is free of controls, the newest toast stands in it,
// a text of many lines cut to the lines the strip holds; the older ones wait.
TEST_F(ToastPlacementTest, OnlyTheStripIsFreeTheNewestStandsInItCutToItsLines) {
    const Toast older{"백업했어요", 0, false};
    std::string long_text = "프린터 COM3 을 못 열었어요:";
    for (int i = 0; i < 6; ++i) long_text += " 프린터 전원과 선을 보고, 관리자 → 프린터에서 시험 인쇄를 해 보세요.";
    const Toast newest{long_text, 0, true};
    for (int i = 0; i < 2; ++i) frame({&older, &newest}, false);
    ASSERT_EQ(toasts_.size(), 1u);
    const ImRect toast = toasts_.front();
    EXPECT_GE(toast.Min.y, strip().Min.y);
    EXPECT_LE(toast.Max.x, strip().Max.x);
    EXPECT_FLOAT_EQ(toast.Max.y, kDisplay.y - 8.0f);
    // The text alone would need more lines than that.
    EXPECT_GT(toast_text_size(long_text, toast.GetWidth()).y, toast.GetHeight());
}

// Where no place is free at all, the toast stands over a control and takes
// the clicks that land on it.
TEST_F(ToastPlacementTest, AClickOnAToastReachesNothingUnderIt) {
    const Toast toast{"백업했어요", 0, false};
    for (int i = 0; i < 2; ++i) frame({&toast}, true);
    ASSERT_EQ(toasts_.size(), 1u);
    const ImVec2 spot = toasts_.front().GetCenter();
    click(spot, {&toast}, true);
    EXPECT_EQ(pressed_, 0);
    // Away from the toast the same button takes the click.
    click(ImVec2(spot.x, 100.0f), {&toast}, true);
    EXPECT_EQ(pressed_, 1);
}

}  // namespace
}  // namespace pomi
