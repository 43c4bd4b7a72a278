#include "app/panels.h"

#include <imgui_internal.h>

#include <algorithm>

#include "app/app.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

struct PanelFrame {
    const char* id;
    ImVec2 pos;
    ImVec2 size;
    ImU32 fill;
    float border;  // width; 0 for none
    ImU32 border_color;
    ImVec2 margin;  // left and right, top and bottom
    ImGuiWindowFlags extra_flags = 0;
};

// Runs `content` inside a fixed panel window.
template <class Content>
void panel(const PanelFrame& frame, Content&& content) {
    ImGui::SetNextWindowPos(frame.pos);
    ImGui::SetNextWindowSize(frame.size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, frame.border);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, frame.margin);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, frame.fill);
    ImGui::PushStyleColor(ImGuiCol_Border, frame.border_color);
    const bool open = ImGui::Begin(frame.id, nullptr, kPanelFlags | frame.extra_flags);
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);
    if (open) content();
    ImGui::End();
}

float banner_height() { return 8.0f + ImGui::GetFrameHeight() + 8.0f; }

void top_panel(App& app) {
    if (const Registry::DrawFn& draw = app.registry.panel_drawing(Panel::TopBar)) draw(app);
}

void keypad_panel(App& app) {
    if (const Registry::DrawFn& draw = app.registry.panel_drawing(Panel::Keypad)) draw(app);
}

void central_panel(App& app) {
    if (const Registry::DrawFn& draw = app.registry.screen_drawing(app.ui.screen)) draw(app);
}

void banner_panel(App& app) {
    if (!app.ui.banner) return;
    const std::string text = *app.ui.banner;  // the close button may empty the banner
    message_line(text, theme_palette(app.ui.theme)[Slot::bad], app.ui.banner);
}

}  // namespace

void draw_panels(App& app) {
    const ThemePalette& p = theme_palette(app.ui.theme);
    const ImVec2 display = ImGui::GetIO().DisplaySize;

    const float top_height = 6.0f + kTopBarRowHeight + 6.0f;
    panel(PanelFrame{"##top_panel", ImVec2(0, 0), ImVec2(display.x, top_height), p[Slot::bar],
                     1.0f, p[Slot::border], ImVec2(20, 6),
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse},
          [&] { top_panel(app); });

    float below = top_height;
    if (app.ui.banner) {
        const float height = banner_height();
        panel(PanelFrame{"##banner_panel", ImVec2(0, below), ImVec2(display.x, height),
                         p[Slot::highlight], 0.0f, p[Slot::border], ImVec2(20, 8),
                         ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse},
              [&] { banner_panel(app); });
        below += height;
    }

    const float rest = std::max(0.0f, display.y - below);
    const float keypad_width = std::min(kKeypadPanelWidth, display.x);
    panel(PanelFrame{"##keypad_panel", ImVec2(display.x - keypad_width, below),
                     ImVec2(keypad_width, rest), p[Slot::surface], 1.0f, p[Slot::border],
                     ImVec2(20, 20)},
          [&] { keypad_panel(app); });

    panel(PanelFrame{"##central_panel", ImVec2(0, below),
                     ImVec2(std::max(0.0f, display.x - keypad_width), rest),
                     p[Slot::background], 0.0f, p[Slot::border], ImVec2(20, 20)},
          [&] { central_panel(app); });
}

}  // namespace pomi
