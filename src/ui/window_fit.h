#pragma once
// How large the window may be on a screen: its least inner size and its place
// within the display's work area (the screen less the taskbar), given the
// frame the window manager draws around it. No SDL here: the window code
// feeds in what SDL reports.

namespace pomi {

struct ScreenBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const ScreenBox&) const = default;
};

struct FrameEdges {
    int top = 0;  // the title bar and the top border
    int left = 0;
    int bottom = 0;
    int right = 0;
};

struct InnerSize {
    int w = 0;
    int h = 0;
    bool operator==(const InnerSize&) const = default;
};

// The least inner size: `wanted`, or what the work area holds inside the
// frame where that is smaller (never below one point).
InnerSize least_inner_size(InnerSize wanted, ScreenBox work_area, FrameEdges frame);

// The inner box of a window that is not maximised, moved and shrunk (never
// below `least`) so that it and its frame lie within the work area; `inner`
// itself when they already do.
ScreenBox inner_box_within(ScreenBox inner, ScreenBox work_area, FrameEdges frame, InnerSize least);

}  // namespace pomi
