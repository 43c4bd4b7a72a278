#include "ui/toast.h"

#include "ui/bounded_text.h"
#include "ui/fonts.h"
#include "ui/theme_palette.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>

namespace pomi {
namespace {

constexpr float kTextSize = 18.0f;
constexpr float kMinWidth = 420.0f;
constexpr float kMaxWidth = 900.0f;
constexpr float kMarginX = 20.0f;
constexpr float kMarginY = 14.0f;
constexpr float kDistance = 20.0f;
constexpr float kRounding = 12.0f;

float content_width(ImFont* f, const std::string& text) {
    const ImVec2 natural = f->CalcTextSizeA(kTextSize, kMaxWidth, 0.0f, text.c_str(), text.c_str() + text.size());
    return std::round(std::clamp(natural.x, kMinWidth, kMaxWidth) * 32.0f) / 32.0f;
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
    const ImVec2 wrapped = f->CalcTextSizeA(kTextSize, width, width, text.c_str(), text.c_str() + text.size());
    return ImVec2(width, wrapped.y);
}

ImVec2 toast_text(ImDrawList* list, ImVec2 pos, const std::string& text, ImU32 colour) {
    if (needs_bound(text)) return toast_text(list, pos, toast_bounded(text), colour);
    ImFont* f = font(kTextSize, true);
    const ImVec2 size = toast_text_size(text);
    list->AddText(f, kTextSize, pos, colour, text.c_str(), text.c_str() + text.size(), size.x);
    return size;
}

float draw_toast(const Toast& toast, const ThemePalette& palette, float lift) {
    const ImVec2 inner = toast_text_size(toast.text);
    const ImVec2 outer(inner.x + 2 * kMarginX, inner.y + 2 * kMarginY);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImVec2 min(kDistance, display.y - kDistance - lift - outer.y);
    const ImVec2 max(min.x + outer.x, min.y + outer.y);
    ImDrawList* list = ImGui::GetForegroundDrawList();
    list->AddRectFilled(min, max, palette[toast.is_error ? Slot::bad : Slot::text], kRounding);
    toast_text(list, ImVec2(min.x + kMarginX, min.y + kMarginY), toast.text, palette[Slot::background]);
    report_widget("toast:" + toast.text, ImRect(min, max));
    return outer.y;
}

}  // namespace pomi
