#include "ui/window_fit.h"

#include <algorithm>

namespace pomi {

InnerSize least_inner_size(InnerSize wanted, ScreenBox work_area, FrameEdges frame) {
    const int room_w = work_area.w - frame.left - frame.right;
    const int room_h = work_area.h - frame.top - frame.bottom;
    return InnerSize{std::max(1, std::min(wanted.w, room_w)), std::max(1, std::min(wanted.h, room_h))};
}

namespace {

// One axis: the inner span [at, at + size) with `before` and `after` of frame,
// kept within [start, start + room).
void fit_span(int& at, int& size, int start, int room, int before, int after, int least) {
    size = std::max(least, std::min(size, room - before - after));
    const int lowest = start + before;                      // the frame's outer edge on the work area's start
    const int highest = start + room - after - size;        // the frame's far edge on the work area's end
    at = std::max(lowest, std::min(at, std::max(lowest, highest)));
}

}  // namespace

ScreenBox inner_box_within(ScreenBox inner, ScreenBox work_area, FrameEdges frame, InnerSize least) {
    ScreenBox fitted = inner;
    fit_span(fitted.x, fitted.w, work_area.x, work_area.w, frame.left, frame.right, least.w);
    fit_span(fitted.y, fitted.h, work_area.y, work_area.h, frame.top, frame.bottom, least.h);
    return fitted;
}

}  // namespace pomi
