#include "ui/toast.h"

#include "ui/bounded_text.h"
#include "ui/dialog_texts.h"
#include "ui/fonts.h"
#include "ui/scroll_guard.h"
#include "ui/settled_controls.h"
#include "ui/theme_palette.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace pomi {
namespace {

constexpr float kTextSize = 18.0f;
constexpr float kMinWidth = 420.0f;
constexpr float kMarginX = 20.0f;
constexpr float kMarginY = 14.0f;
constexpr float kDistance = 20.0f;
// From the strip's bottom edge: the window's edge, where nothing is read.
constexpr float kStripDistance = 8.0f;
constexpr float kRounding = 12.0f;
// Between the screen above the strip and a toast of the strip's height.
constexpr float kStripGap = 6.0f;

// The width the text wraps in: its own width, within the least and the most,
// rounded up (a width rounded down would wrap a text that fits one line).
float content_width(ImFont* f, const std::string& text, float max_width) {
    const ImVec2 natural = f->CalcTextSizeA(kTextSize, FLT_MAX, 0.0f, text.c_str(), text.c_str() + text.size());
    const float least = std::min(kMinWidth, max_width);
    return std::ceil(std::clamp(natural.x, least, std::max(least, max_width)) * 32.0f) / 32.0f;
}

bool needs_bound(const std::string& text) {
    return exceeds_bound(text) || std::count(text.begin(), text.end(), '\n') >= static_cast<std::ptrdiff_t>(kToastLines);
}

}  // namespace

std::string toast_bounded(std::string_view text) { return bounded_lines(bounded_text(text), kToastLines); }

int toast_seconds(const Toast& toast) { return toast.is_error ? 8 : 5; }

float toast_strip_height() {
    return kStripDistance + kStripGap + 2.0f * kMarginY + static_cast<float>(kToastStripLines) * kTextSize;
}

ImVec2 toast_text_size(const std::string& text, float max_width) {
    if (needs_bound(text)) return toast_text_size(toast_bounded(text), max_width);
    ImFont* f = font(kTextSize, true);
    const float width = content_width(f, text, max_width);
    // Every wrapped line is measured: a maximum width here would stop at the first
    // line that reaches it and leave the rest of the text out of the height.
    const ImVec2 wrapped = f->CalcTextSizeA(kTextSize, FLT_MAX, width, text.c_str(), text.c_str() + text.size());
    return ImVec2(width, wrapped.y);
}

ImVec2 toast_text(ImDrawList* list, ImVec2 pos, const std::string& text, ImU32 colour, float max_width) {
    if (needs_bound(text)) return toast_text(list, pos, toast_bounded(text), colour, max_width);
    ImFont* f = font(kTextSize, true);
    const ImVec2 size = toast_text_size(text, max_width);
    list->AddText(f, kTextSize, pos, colour, text.c_str(), text.c_str() + text.size(), size.x);
    return size;
}

namespace {

// The corners a stack of toasts may stand in, in the order they are tried.
enum class Corner { BottomLeft, TopLeft, BottomRight, TopRight };
constexpr Corner kCorners[] = {Corner::BottomLeft, Corner::TopLeft, Corner::BottomRight, Corner::TopRight};
// The step of the places between the corners along the window's sides.
constexpr float kSideStep = 8.0f;

// How wide a toast's text wraps so that the toast stands inside the strip.
float wrap_width(const ImRect& strip) {
    return std::min(kToastMaxTextWidth, strip.GetWidth() - 2.0f * (kDistance + kMarginX));
}

// The narrowest a toast's text wraps beside a dialog: some ten characters.
constexpr float kNarrowestWrap = 160.0f;
// Between a toast beside a dialog and the dialog.
constexpr float kBesideGap = 10.0f;

// The widths a toast's text may wrap in, the widest first: the strip's, and
// over a dialog also what the wider room beside it leaves, so that a toast can
// stand there rather than over what the dialog says.
std::vector<float> wrap_widths(const ImRect& strip, const ImGuiWindow* dialog) {
    std::vector<float> wraps{wrap_width(strip)};
    if (dialog == nullptr) return wraps;
    const float left = dialog->Pos.x;
    const float right = ImGui::GetIO().DisplaySize.x - (dialog->Pos.x + dialog->Size.x);
    const float beside = std::floor(std::max(left, right) - kDistance - kBesideGap - 2.0f * kMarginX);
    if (beside >= kNarrowestWrap && beside < wraps.front()) wraps.push_back(beside);
    return wraps;
}

ImVec2 toast_outer_size(const std::string& text, float wrap) {
    const ImVec2 inner = toast_text_size(text, wrap);
    return ImVec2(inner.x + 2 * kMarginX, inner.y + 2 * kMarginY);
}

// The frames of toasts of `sizes` stacked from `corner` of the window, the first nearest it.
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

// The frames of toasts of `sizes` in a row along the bottom of the strip,
// the first at its bottom-left corner.
std::vector<ImRect> strip_frames(const std::vector<ImVec2>& sizes, const ImRect& strip) {
    std::vector<ImRect> frames;
    float x = strip.Min.x + kDistance;
    const float bottom = strip.Max.y - kStripDistance;
    for (const ImVec2& size : sizes) {
        frames.emplace_back(ImVec2(x, bottom - size.y), ImVec2(x + size.x, bottom));
        x += size.x + kToastGap;
    }
    return frames;
}

// Everything of the window outside the strip: with no dialog open the
// screens' figures and controls lie there, and a toast never covers them.
std::vector<ImRect> outside_strip(const ImRect& strip) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    return {ImRect(ImVec2(0.0f, 0.0f), ImVec2(display.x, strip.Min.y)),
            ImRect(ImVec2(0.0f, strip.Min.y), ImVec2(strip.Min.x, display.y)),
            ImRect(ImVec2(strip.Max.x, strip.Min.y), ImVec2(display.x, display.y)),
            ImRect(ImVec2(strip.Min.x, strip.Max.y), ImVec2(strip.Max.x, display.y))};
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

// Every place a stack of `sizes` may stand, in the order they are tried: with
// no dialog open only up from the strip's corner; over a dialog the window's
// corners, then down the left side and down the right.
std::vector<std::vector<ImRect>> candidate_places(const std::vector<ImVec2>& sizes, const ImRect& strip,
                                                  bool over_dialog) {
    if (!over_dialog) return {strip_frames(sizes, strip)};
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

std::vector<PlacedToast> placed(const std::vector<const Toast*>& toasts, std::vector<std::string> texts,
                                const std::vector<ImRect>& frames, float wrap) {
    std::vector<PlacedToast> shown;
    for (std::size_t i = 0; i < frames.size(); ++i) shown.push_back({toasts[i], std::move(texts[i]), frames[i], wrap});
    return shown;
}

// The newest toast's text cut to the lines the strip holds, ending in "…".
std::string cut_to_strip(const std::string& text, float wrap) {
    const float most = static_cast<float>(kToastStripLines) * kTextSize;
    return fit_with_ellipsis(text, most + 0.5f, [wrap](std::string_view part) {
        return toast_text_size(std::string(part), wrap).y;
    });
}

}  // namespace

// The oldest are left out before a dialog's text or control is covered; over a
// dialog that leaves no room even for the newest cut to the strip's lines,
// all wait while it shows. With no dialog, a newest that has no room goes
// where it covers the least.
std::vector<PlacedToast> place_toasts(const std::vector<const Toast*>& stack, const ImRect& strip) {
    if (stack.empty()) return {};
    const ImGuiWindow* dialog = ImGui::GetTopMostPopupModal();
    std::vector<ImRect> kept = dialog != nullptr ? controls_in(dialog) : outside_strip(strip);
    // A dialog's scroll bars are held and dragged like its controls.
    for (const ImRect& bar : scroll_bars_in(dialog)) kept.push_back(bar);
    for (const ImRect& text : texts_in(dialog)) kept.push_back(text);
    const auto clear_place = [&](const std::vector<ImVec2>& sizes) -> std::optional<std::vector<ImRect>> {
        for (std::vector<ImRect>& frames : candidate_places(sizes, strip, dialog != nullptr))
            if (covered_area(frames, kept) <= 0.0f) return std::move(frames);
        return std::nullopt;
    };

    std::vector<std::string> texts;
    for (const Toast* toast : stack) texts.push_back(toast->text);
    const std::vector<float> wraps = wrap_widths(strip, dialog);
    for (std::size_t first = 0; first < stack.size(); ++first) {
        const auto from = static_cast<std::ptrdiff_t>(first);
        for (const float wrap : wraps) {
            std::vector<ImVec2> sizes;
            for (std::size_t i = first; i < stack.size(); ++i) sizes.push_back(toast_outer_size(texts[i], wrap));
            if (std::optional<std::vector<ImRect>> frames = clear_place(sizes))
                return placed(std::vector<const Toast*>(stack.begin() + from, stack.end()),
                              std::vector<std::string>(texts.begin() + from, texts.end()), *frames, wrap);
        }
    }
    const std::vector<const Toast*> newest{stack.back()};
    for (const float wrap : wraps) {
        std::string cut = cut_to_strip(stack.back()->text, wrap);
        const std::vector<ImVec2> cut_size{toast_outer_size(cut, wrap)};
        if (std::optional<std::vector<ImRect>> frames = clear_place(cut_size))
            return placed(newest, {std::move(cut)}, *frames, wrap);
    }
    if (dialog != nullptr) return {};
    // No place has room even for that: the whole newest goes where it covers the least.
    const float wrap = wraps.front();
    const std::vector<ImVec2> newest_size{toast_outer_size(texts.back(), wrap)};
    std::vector<ImRect> best = strip_frames(newest_size, strip);
    for (std::vector<ImRect>& frames : candidate_places(newest_size, strip, true))
        if (covered_area(frames, kept) < covered_area(best, kept)) best = std::move(frames);
    return placed(newest, {texts.back()}, best, wrap);
}

namespace {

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

void draw_toasts(const std::vector<PlacedToast>& shown, const ThemePalette& palette) {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const PlacedToast& toast = shown[i];
        take_clicks(i, toast.frame);
        list->AddRectFilled(toast.frame.Min, toast.frame.Max, palette[toast.toast->is_error ? Slot::bad : Slot::text],
                            kRounding);
        toast_text(list, ImVec2(toast.frame.Min.x + kMarginX, toast.frame.Min.y + kMarginY), toast.text,
                   palette[Slot::background], toast.wrap);
        report_widget("toast:" + toast.toast->text, toast.frame);
    }
}

}  // namespace pomi
