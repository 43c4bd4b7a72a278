#include "ui/message_line.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "ui/bounded_text.h"
#include "ui/fonts.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

constexpr const char* kMessageClose = "닫기";
constexpr float kTextSize = 16.0f;

float line_height() { return pomi::font(kTextSize, true)->FontSize; }

float message_close_width() {
    return ImGui::CalcTextSize(kMessageClose).x + ImGui::GetStyle().FramePadding.x * 2.0f;
}

// How wide the text of a message may run beside its button.
float message_text_width(float width) {
    return std::max(1.0f, width - message_close_width() - ImGui::GetStyle().ItemSpacing.x);
}

// How far the text starts below the button's top: its first line is centred on the button.
float first_line_offset() { return std::max(0.0f, (ImGui::GetFrameHeight() - line_height()) * 0.5f); }

// The height of a message whose text takes `text_height`, beside its button.
float message_height(float text_height) {
    return std::max(ImGui::GetFrameHeight(), first_line_offset() + text_height);
}

std::string shown_text(std::string_view text) { return bounded_text(text, kBoundedParagraphChars); }

// The area a scrolled message's text takes: all of its lines, or `most_lines`
// of them when there are more.
struct TextArea {
    float height = 0.0f;
    bool scrolls = false;
};

TextArea text_area(const WrappedText& text, float wrap, int most_lines) {
    const float most = line_height() * static_cast<float>(std::max(1, most_lines));
    const float whole = text.extent(kTextSize, true, wrap).y;
    if (whole <= most + 0.5f) return {whole, false};
    return {most, true};
}

void report(std::string_view id, const char* what) {
    if (widget_probe_set())
        report_widget(std::string(id) + ":" + what, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
}

// The button of a message whose first line starts at `start`, the text `wrap` wide.
bool close_button(ImVec2 start, float wrap, std::string_view id) {
    ImGui::SetCursorPos(ImVec2(start.x + wrap + ImGui::GetStyle().ItemSpacing.x, start.y));
    const bool pressed = plain_button(kMessageClose);
    report(id, kMessageClose);
    return pressed;
}

}  // namespace

float message_line_height(std::string_view text, float width) {
    const std::string shown = shown_text(text);
    ImFont* face = pomi::font(kTextSize, true);
    const float wrap = message_text_width(width);
    return message_height(face->CalcTextSizeA(face->FontSize, FLT_MAX, wrap, shown.data(), shown.data() + shown.size()).y);
}

bool message_line(std::string_view text, ImU32 color, std::string_view id) {
    ImGui::PushID(id.data(), id.data() + id.size());
    ImGui::BeginGroup();
    const ImVec2 start = ImGui::GetCursorPos();
    const float wrap = message_text_width(ImGui::GetContentRegionAvail().x);
    ImGui::SetCursorPos(ImVec2(start.x, start.y + first_line_offset()));
    ImGui::PushTextWrapPos(start.x + wrap);
    bold_text(shown_text(text), kTextSize, color);
    ImGui::PopTextWrapPos();
    report(id, "text");
    const bool pressed = close_button(start, wrap, id);
    ImGui::EndGroup();
    ImGui::PopID();
    return pressed;
}

float scrolled_message_height(const WrappedText& text, float width, int most_lines) {
    return message_height(text_area(text, message_text_width(width), most_lines).height);
}

bool scrolled_message(const WrappedText& text, ImU32 color, int most_lines, std::string_view id) {
    ImGui::PushID(id.data(), id.data() + id.size());
    ImGui::BeginGroup();
    const ImVec2 start = ImGui::GetCursorPos();
    const float wrap = message_text_width(ImGui::GetContentRegionAvail().x);
    const TextArea area = text_area(text, wrap, most_lines);
    ImGui::SetCursorPos(ImVec2(start.x, start.y + first_line_offset()));
    // The scroll bar of a long text stands from the first frame, so that its
    // lines break where they will stay.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoNav | (area.scrolls ? ImGuiWindowFlags_AlwaysVerticalScrollbar
                                                                          : ImGuiWindowFlags_NoScrollbar |
                                                                                ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    ImGui::BeginChild("##text", ImVec2(wrap, area.height), false, flags);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    text.draw(kTextSize, true, color);
    ImGui::EndChild();
    report(id, "text");
    const bool pressed = close_button(start, wrap, id);
    ImGui::EndGroup();
    ImGui::PopID();
    return pressed;
}

}  // namespace pomi
