// The window's least size and its place on booth screens: a title bar and a
// taskbar never push it past the work area.
#include "ui/window_fit.h"

#include <gtest/gtest.h>

namespace pomi {
namespace {

constexpr InnerSize kWanted{1280, 720};
constexpr FrameEdges kWindowsFrame{31, 8, 8, 8};  // caption and resize borders
constexpr FrameEdges kNoFrame{};

TEST(WindowFit, TheLeastSizeIsWhatTheWorkAreaHoldsInsideTheFrame) {
    struct Case {
        const char* name;
        ScreenBox area;
        FrameEdges frame;
        InnerSize least;
    };
    const Case cases[] = {
        {"1280 x 720, no taskbar", {0, 0, 1280, 720}, kWindowsFrame, {1264, 681}},
        {"1280 x 720 with a taskbar", {0, 0, 1280, 680}, kWindowsFrame, {1264, 641}},
        {"1366 x 768 with a taskbar", {0, 0, 1366, 728}, kWindowsFrame, {1280, 689}},
        {"1920 x 1080 with a taskbar", {0, 0, 1920, 1040}, kWindowsFrame, {1280, 720}},
        {"no window manager, 1280 x 640", {0, 0, 1280, 640}, kNoFrame, {1280, 640}},
        {"a screen smaller than the frame", {0, 0, 10, 20}, kWindowsFrame, {1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(least_inner_size(kWanted, c.area, c.frame), c.least) << c.name;
}

TEST(WindowFit, AWindowPastTheWorkAreaIsMovedAndShrunkIntoIt) {
    struct Case {
        const char* name;
        ScreenBox inner;
        ScreenBox area;
        ScreenBox fitted;
    };
    const ScreenBox taskbar_below{0, 0, 1280, 680};
    const Case cases[] = {
        // The old least size under a title bar at the screen's corner.
        {"1280 x 720 at (-4, -4)", {-4, -4, 1280, 720}, taskbar_below, {8, 31, 1264, 641}},
        {"already inside", {8, 31, 1264, 641}, taskbar_below, {8, 31, 1264, 641}},
        {"hanging past the right and bottom", {200, 150, 1264, 641}, taskbar_below, {8, 31, 1264, 641}},
        // A work area that does not start at 0 (a taskbar at the top, a second display).
        {"taskbar at the top", {0, 0, 1300, 700}, {1280, 40, 1366, 728}, {1288, 71, 1300, 689}},
    };
    for (const Case& c : cases) {
        const InnerSize least = least_inner_size(kWanted, c.area, kWindowsFrame);
        EXPECT_EQ(inner_box_within(c.inner, c.area, kWindowsFrame, least), c.fitted) << c.name;
    }
}

TEST(WindowFit, AScreenTooSmallForTheLeastSizeKeepsTheTitleBarOnIt) {
    // Never below the least size; the title bar stays reachable at the top.
    const ScreenBox area{0, 0, 800, 600};
    const InnerSize least{1280, 720};
    const ScreenBox fitted = inner_box_within({200, 200, 1280, 720}, area, kWindowsFrame, least);
    EXPECT_EQ(fitted, (ScreenBox{8, 31, 1280, 720}));
}

}  // namespace
}  // namespace pomi
