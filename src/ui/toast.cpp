#include "ui/toast.h"

#include "ui/bounded_text.h"
#include "ui/dialog_texts.h"
#include "ui/fonts.h"
#include "ui/settled_controls.h"
#include "ui/theme_palette.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace pomi {
namespace {

constexpr float kTextSize = 18.0f;
constexpr float kMinWidth = 420.0f;
constexpr float kMaxWidth = 900.0f;
constexpr float kMarginX = 20.0f;
constexpr float kMarginY = 14.0f;
constexpr float kDistance = 20.0f;
constexpr float kRounding = 12.0f;

// The width the text wraps in: its own width, within the least and the most,
// rounded up (a width rounded down would wrap a text that fits one line).
float content_width(ImFont* f, const std::string& text) {
    const ImVec2 natural = f->CalcTextSizeA(kTextSize, FLT_MAX, 0.0f, text.c_str(), text.c_str() + text.size());
    return std::ceil(std::clamp(natural.x, kMinWidth, kMaxWidth) * 32.0f) / 32.0f;
}

bool needs_bound(const std::string& text) {
    return exceeds_bound(text) || std::count(text.begin(), text.end(), '\n') >= static_cast<std::ptrdiff_t>(kToastLines);
}

}  // namespace

std::string toast_bounded(std::string_view text) { return bounded_lines(bounded_text(text), kToastLines); }

int toast_seconds(const Toast& toast) { return toast.is_error ? 8 : 5; }

ImVec2 toast_text_size(const std::string& text) {
    if (needs_bound(text)) return toast_text_size(toast_bounded(text));
    ImFont* f = font(kTextSize, true);
    const float width = content_width(f, text);
    // Every wrapped line is measured: a maximum width here would stop at the first
    // line that reaches it and leave the rest of the text out of the height.
    const ImVec2 wrapped = f->CalcTextSizeA(kTextSize, FLT_MAX, width, text.c_str(), text.c_str() + text.size());
    return ImVec2(width, wrapped.y);
}

ImVec2 toast_text(ImDrawList* list, ImVec2 pos, const std::string& text, ImU32 colour) {
    if (needs_bound(text)) return toast_text(list, pos, toast_bounded(text), colour);
    ImFont* f = font(kTextSize, true);
    const ImVec2 size = toast_text_size(text);
    list->AddText(f, kTextSize, pos, colour, text.c_str(), text.c_str() + text.size(), size.x);
    return size;
}

namespace {

// The corners a stack of toasts may stand in, in the order they are tried.
enum class Corner { BottomLeft, TopLeft, BottomRight, TopRight };
constexpr Corner kCorners[] = {Corner::BottomLeft, Corner::TopLeft, Corner::BottomRight, Corner::TopRight};
// The step of the places between the corners along the window's sides.
constexpr float kSideStep = 8.0f;

ImVec2 toast_outer_size(const Toast& toast) {
    const ImVec2 inner = toast_text_size(toast.text);
    return ImVec2(inner.x + 2 * kMarginX, inner.y + 2 * kMarginY);
}

// The frames of toasts of `sizes` stacked from `corner`, the first nearest it.
std::vector<ImRect> corner_frames(const std::vector<ImVec2>& sizes, Corner corner) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const bool left = corner == Corner::BottomLeft || corner == Corner::TopLeft;
    const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    std::vector<ImRect> frames;
    float offset = kDistance;
    for (const ImVec2& size : sizes) {
        const float x = left ? kDistance : display.x - kDistance - size.x;
        const float y = bottom ? display.y - offset - size.y : offset;
        frames.emplace_back(ImVec2(x, y), ImVec2(x + size.x, y + size.y));
        offset += size.y + kToastGap;
    }
    return frames;
}

// The frames of toasts of `sizes` stacked down from `top` along the left or right side.
std::vector<ImRect> side_frames(const std::vector<ImVec2>& sizes, bool left, float top) {
    const float right_edge = ImGui::GetIO().DisplaySize.x - kDistance;
    std::vector<ImRect> frames;
    for (const ImVec2& size : sizes) {
        const float x = left ? kDistance : right_edge - size.x;
        frames.emplace_back(ImVec2(x, top), ImVec2(x + size.x, top + size.y));
        top += size.y + kToastGap;
    }
    return frames;
}

// Every place a stack of `sizes` may stand, in the order they are tried: the
// corners, then down the left side and down the right.
std::vector<std::vector<ImRect>> candidate_places(const std::vector<ImVec2>& sizes) {
    std::vector<std::vector<ImRect>> places;
    for (const Corner corner : kCorners) places.push_back(corner_frames(sizes, corner));
    float height = -kToastGap;
    for (const ImVec2& size : sizes) height += size.y + kToastGap;
    const float lowest = ImGui::GetIO().DisplaySize.y - kDistance - height;
    for (const bool left : {true, false})
        for (float top = kDistance + kSideStep; top < lowest; top += kSideStep)
            places.push_back(side_frames(sizes, left, top));
    return places;
}

// How much of the rectangles `kept` the frames cover.
float covered_area(const std::vector<ImRect>& frames, const std::vector<ImRect>& kept) {
    float area = 0.0f;
    for (const ImRect& frame : frames)
        for (ImRect rect : kept) {
            rect.ClipWithFull(frame);
            if (rect.GetWidth() > 0.0f && rect.GetHeight() > 0.0f) area += rect.GetArea();
        }
    return area;
}

// Where the toasts go, and from which one on (the oldest left out go first).
struct Placement {
    std::size_t first = 0;
    std::vector<ImRect> frames;
};

// With no dialog open every toast shows, along the bottom edge: in the
// bottom-left corner, or as little right of it as clears every control of the
// screen (the side menu's "잠그기" on the administration pages); where no place
// along the edge is clear, in the corner, over what lies there.
Placement place_along_bottom(const std::vector<ImVec2>& sizes) {
    const std::vector<ImRect> controls = controls_laid_out();
    const std::vector<ImRect> corner = corner_frames(sizes, Corner::BottomLeft);
    float widest = 0.0f;
    for (const ImVec2& size : sizes) widest = std::max(widest, size.x);
    const float last_left = ImGui::GetIO().DisplaySize.x - kDistance - widest;
    for (float shift = 0.0f; kDistance + shift <= last_left; shift += kSideStep) {
        std::vector<ImRect> frames = corner;
        for (ImRect& frame : frames) frame.Translate(ImVec2(shift, 0.0f));
        if (covered_area(frames, controls) <= 0.0f) return Placement{0, std::move(frames)};
    }
    return Placement{0, corner};
}

// Over an open dialog the toasts stand clear of its controls and, where there
// is room, of its texts too (the car's number, the amount); with no room for
// every toast, the oldest are left out before a control is covered.
Placement place_toasts(const std::vector<const Toast*>& stack) {
    std::vector<ImVec2> sizes;
    for (const Toast* toast : stack) sizes.push_back(toast_outer_size(*toast));
    const ImGuiWindow* dialog = ImGui::GetTopMostPopupModal();
    if (dialog == nullptr) return place_along_bottom(sizes);
    const std::vector<ImRect> controls = controls_in(dialog);
    std::vector<ImRect> controls_and_texts = texts_in(dialog);
    controls_and_texts.insert(controls_and_texts.end(), controls.begin(), controls.end());

    for (std::size_t first = 0; first < stack.size(); ++first) {
        const std::vector<ImVec2> shown(sizes.begin() + static_cast<std::ptrdiff_t>(first), sizes.end());
        const std::vector<std::vector<ImRect>> places = candidate_places(shown);
        for (const std::vector<ImRect>* kept : {&std::as_const(controls_and_texts), &controls})
            for (const std::vector<ImRect>& frames : places)
                if (covered_area(frames, *kept) <= 0.0f) return Placement{first, frames};
    }
    // No place has room even for the newest: it goes where it covers the least.
    const std::vector<ImVec2> newest{sizes.back()};
    Placement best{stack.size() - 1, corner_frames(newest, kCorners[0])};
    for (std::vector<ImRect>& frames : candidate_places(newest))
        if (covered_area(frames, controls) < covered_area(best.frames, controls)) best.frames = std::move(frames);
    return best;
}

// A window over the toast's frame in front of every other, the dialog's too:
// the pointer over the toast hovers nothing under it, so a click there acts on nothing.
void take_clicks(std::size_t index, const ImRect& frame) {
    const std::string name = "##toast" + std::to_string(index);
    ImGui::SetNextWindowPos(frame.Min);
    ImGui::SetNextWindowSize(frame.GetSize());
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                       ImGuiWindowFlags_NoScrollWithMouse;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin(name.c_str(), nullptr, flags);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImGui::End();
    ImGui::PopStyleVar(2);
}

}  // namespace

void draw_toasts(const std::vector<const Toast*>& stack, const ThemePalette& palette) {
    if (stack.empty()) return;
    const Placement placement = place_toasts(stack);
    ImDrawList* list = ImGui::GetForegroundDrawList();
    for (std::size_t i = 0; i < placement.frames.size(); ++i) {
        const Toast& toast = *stack[placement.first + i];
        const ImRect& frame = placement.frames[i];
        take_clicks(i, frame);
        list->AddRectFilled(frame.Min, frame.Max, palette[toast.is_error ? Slot::bad : Slot::text], kRounding);
        toast_text(list, ImVec2(frame.Min.x + kMarginX, frame.Min.y + kMarginY), toast.text, palette[Slot::background]);
        report_widget("toast:" + toast.text, frame);
    }
}

}  // namespace pomi
