#include "ui/toast.h"

#include "ui/bounded_text.h"
#include "ui/fonts.h"
#include "ui/settled_controls.h"
#include "ui/theme_palette.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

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

ImVec2 toast_outer_size(const Toast& toast) {
    const ImVec2 inner = toast_text_size(toast.text);
    return ImVec2(inner.x + 2 * kMarginX, inner.y + 2 * kMarginY);
}

// The frames of the toasts `stack[first..]` stacked from `corner`, the first nearest it.
std::vector<ImRect> stack_frames(const std::vector<const Toast*>& stack, std::size_t first, Corner corner) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const bool left = corner == Corner::BottomLeft || corner == Corner::TopLeft;
    const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    std::vector<ImRect> frames;
    float offset = kDistance;
    for (std::size_t i = first; i < stack.size(); ++i) {
        const ImVec2 size = toast_outer_size(*stack[i]);
        const float x = left ? kDistance : display.x - kDistance - size.x;
        const float y = bottom ? display.y - offset - size.y : offset;
        frames.emplace_back(ImVec2(x, y), ImVec2(x + size.x, y + size.y));
        offset += size.y + kToastGap;
    }
    return frames;
}

// How much of the controls the frames cover.
float covered_area(const std::vector<ImRect>& frames, const std::vector<ImRect>& controls) {
    float area = 0.0f;
    for (const ImRect& frame : frames)
        for (ImRect control : controls) {
            control.ClipWithFull(frame);
            if (control.GetWidth() > 0.0f && control.GetHeight() > 0.0f) area += control.GetArea();
        }
    return area;
}

// Where the toasts go, and from which one on (the oldest left out go first).
struct Placement {
    std::size_t first = 0;
    std::vector<ImRect> frames;
};

Placement place_toasts(const std::vector<const Toast*>& stack) {
    const std::vector<ImRect> controls = controls_in(ImGui::GetTopMostPopupModal());
    for (std::size_t first = 0; first < stack.size(); ++first)
        for (const Corner corner : kCorners) {
            std::vector<ImRect> frames = stack_frames(stack, first, corner);
            if (covered_area(frames, controls) <= 0.0f) return Placement{first, std::move(frames)};
        }
    // No corner has room even for the newest: it goes where it covers the least.
    Placement best{stack.size() - 1, stack_frames(stack, stack.size() - 1, Corner::BottomLeft)};
    for (const Corner corner : kCorners) {
        std::vector<ImRect> frames = stack_frames(stack, stack.size() - 1, corner);
        if (covered_area(frames, controls) < covered_area(best.frames, controls)) best.frames = std::move(frames);
    }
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
