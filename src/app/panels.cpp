#include "app/panels.h"

#include "app/app.h"
#include "app/fonts.h"
#include "app/theme_palette.h"

#include <imgui.h>

namespace pomi {
namespace {

const char* screen_title(Screen screen) {
    switch (screen) {
        case Screen::Home: return "주차 현황";
        case Screen::Search: return "기록 찾기";
        case Screen::Closing: return "마감";
        case Screen::Admin: return "관리자";
    }
    return "";
}

}  // namespace

// Plain contents until the screens and widgets are drawn here.
void top_panel(App& app) {
    ImGui::PushStyleColor(ImGuiCol_Text, theme_palette(app.ui.theme)[Slot::bar_text]);
    ImGui::PushFont(font(22, true));
    ImGui::TextUnformatted("포미 주차");
    ImGui::PopFont();
    ImGui::SameLine();
    ImGui::TextUnformatted(screen_title(app.ui.screen));
    ImGui::PopStyleColor();
}

void banner_panel(App& app) {
    if (!app.ui.banner) return;
    ImGui::PushStyleColor(ImGuiCol_Text, theme_palette(app.ui.theme)[Slot::bad]);
    ImGui::PushFont(font(16, true));
    ImGui::TextUnformatted(app.ui.banner->c_str());
    ImGui::PopFont();
    ImGui::PopStyleColor();
    ImGui::SameLine();
    if (ImGui::Button("닫기")) app.ui.banner.reset();
}

void keypad_panel(App& app) {
    const ThemePalette& p = theme_palette(app.ui.theme);
    ImGui::PushStyleColor(ImGuiCol_Text, p[Slot::text]);
    ImGui::PushFont(font(84, true));
    const std::string shown = std::string(4 - std::min<std::size_t>(4, app.keypad.number.size()), '0') + app.keypad.number;
    ImGui::TextUnformatted(shown.c_str());
    ImGui::PopFont();
    ImGui::PushFont(font(15));
    ImGui::TextUnformatted(app.keypad.hint.c_str());
    ImGui::PopFont();
    ImGui::PopStyleColor();
}

void central_panel(App& app) {
    ImGui::PushStyleColor(ImGuiCol_Text, theme_palette(app.ui.theme)[Slot::text]);
    ImGui::PushFont(font(kTextHeading));
    ImGui::TextUnformatted(screen_title(app.ui.screen));
    ImGui::PopFont();
    ImGui::PopStyleColor();
}

}  // namespace pomi
