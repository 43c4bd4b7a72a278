/*
 * Draws the top bar in one 64-high row. From the left come the mark, the title and the four screen
 * buttons; from the right edge, leftwards, come an offered update, the clock, the theme buttons
 * and their caption. place centres each item vertically in the row, and the x cursor is advanced
 * by hand: rightwards for the left group, leftwards through put for the status area. The sign
 * theme, recognised by its palette code, has an accent-coloured bar, so the mark, the chosen
 * buttons and the update button turn white with accent text. Clicks push ShowScreen, SetTheme or
 * ApplyUpdate actions.
 */
#include "desk/top_bar.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "app/app.h"
#include "app/time_input.h"
#include "ui/widgets.h"
#include "core/src/clock.h"

namespace pomi {
namespace {

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
// The sign theme's bar is a strong blue: these stay readable on it.
constexpr ImU32 kSignOtherScreen = IM_COL32(0xD6, 0xE4, 0xFF, 255);
constexpr ImU32 kSignThemeBorder = IM_COL32(111, 151, 214, 255);
constexpr ImU32 kSignCaption = IM_COL32(214, 228, 255, 255);

// Every item of the bar is centred within this height.
constexpr float kRowHeight = 64.0f;

struct ScreenButton {
    const char* label;
    Screen screen;
};
// The array's order is the left-to-right order of the screen buttons.
constexpr std::array<ScreenButton, 4> kScreenButtons = {{
    {"주차 현황", Screen::Home},
    {"기록 찾기", Screen::Search},
    {"마감", Screen::Closing},
    {"관리자", Screen::Admin},
}};

bool is_sign_theme(const ThemePalette& p) { return std::string_view(p.code) == "C"; }

// Places the next item of height `height` at x, centred in the row.
void place(float x, float row_top, float row_height, float height) {
    // For example, a 38-high item in the 64-high row goes to row_top + 13.
    ImGui::SetCursorScreenPos(ImVec2(x, row_top + (row_height - height) * 0.5f));
}

// ItemSize and ItemAdd register the 38 x 38 box so the layout advances past it. When the box is
// clipped, ItemAdd fails and nothing is drawn.
void mark(const ThemePalette& p, bool sign) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect box(pos, pos + ImVec2(38, 38));
    ImGui::ItemSize(box.GetSize());
    if (!ImGui::ItemAdd(box, 0)) return;
    window->DrawList->AddRectFilled(box.Min, box.Max, sign ? kWhite : p[Slot::accent], 8.0f);
    FontScope scope(24.0f, true);
    ImFont* f = ImGui::GetFont();
    // The letter is measured at the current font size and centred in the box by subtracting half
    // its size from the box centre.
    const ImVec2 size = f->CalcTextSizeA(f->FontSize, FLT_MAX, 0.0f, "P");
    window->DrawList->AddText(f, f->FontSize, box.GetCenter() - size * 0.5f,
                              sign ? p[Slot::accent] : p[Slot::on_accent], "P");
}

}  // namespace

// Builds a worst-case label instead of measuring every possible time: the widest digit put in
// every digit's place, with the widest weekday.
float widest_clock_width() {
    // The widest digit in every digit's place and the widest weekday letter.
    char widest_digit = '0';
    // Each digit is compared with the widest so far at size 20 bold. On a tie the earlier digit
    // stays.
    for (char digit = '1'; digit <= '9'; ++digit)
        if (text_size(std::string(1, digit), 20.0f, true).x > text_size(std::string(1, widest_digit), 20.0f, true).x)
            widest_digit = digit;
    // Starts from weekday 0 with every other field zero, then compares days 1 to 6 against it.
    std::tm widest_day{};
    for (int day = 1; day < 7; ++day) {
        std::tm other{};
        other.tm_wday = day;
        if (text_size(clock_label(other), 20.0f, true).x > text_size(clock_label(widest_day), 20.0f, true).x)
            widest_day = other;
    }
    std::string label = clock_label(widest_day);
    // Every digit of the label is replaced. If '8' is widest, "01-00 (x) 00:00" becomes "88-88 (x)
    // 88:88".
    for (char& c : label)
        if (c >= '0' && c <= '9') c = widest_digit;
    // Rounding up keeps the reserved width from ever falling below the text's width.
    return std::ceil(text_size(label, 20.0f, true).x);
}

ButtonLook update_button_look(const ThemePalette& p) {
    const bool sign = is_sign_theme(p);
    ButtonLook look;
    // On the sign theme's bar the accent is the bar's own colour: the button is white there.
    look.fill = sign ? kWhite : p[Slot::accent];
    look.text = sign ? p[Slot::accent] : p[Slot::on_accent];
    look.rounding = 8.0f;
    look.text_size = 15.0f;
    look.padding = ImVec2(12.0f, 7.0f);
    return look;
}

// A theme button that is not chosen keeps ButtonLook's default fill; only the text and border
// colours are set for it.
ButtonLook theme_button_look(const ThemePalette& p, bool current) {
    const bool sign = is_sign_theme(p);
    ButtonLook look;
    // The chosen theme is filled: white on the sign theme's bar, whose colour is the accent.
    if (current) look.fill = sign ? kWhite : p[Slot::accent];
    look.text = current ? (sign ? p[Slot::accent] : p[Slot::on_accent]) : p[Slot::bar_text];
    look.border = sign ? kSignThemeBorder : p[Slot::border];
    look.rounding = 8.0f;
    look.text_size = 14.0f;
    look.bold = false;
    look.padding = ImVec2(10.0f, 6.0f);
    return look;
}

std::string clock_label(const std::tm& local) {
    // Formatted from the fields: Windows' C runtime gives strftime nothing for a
    // field out of its range (the zeroed date the widest label is measured on).
    char date[32];
    char time[32];
    // tm_mon counts from 0, hence the +1. For example, tm_mon 2, tm_mday 7, 9:05 gives "03-07 (…)
    // 09:05".
    std::snprintf(date, sizeof date, "%02d-%02d", local.tm_mon + 1, local.tm_mday);
    std::snprintf(time, sizeof time, "%02d:%02d", local.tm_hour, local.tm_min);
    // tm_wday and std::chrono::weekday both count Sunday as 0.
    const std::chrono::weekday day{static_cast<unsigned>(local.tm_wday)};
    return std::string(date) + " (" + weekday_letter(day) + ") " + time;
}

std::string update_button_label(const std::string& version) {
    return "새 판 " + version + " — 다시 켜서 적용";
}

void top_bar(const App& app, ActionSink& actions, const ThemePalette& p) {
    const bool sign = is_sign_theme(p);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float row_top = start.y;
    float x = start.x;

    // The mark is 38 high, so it sits 13 below the row top.
    place(x, row_top, kRowHeight, 38.0f);
    mark(p, sign);
    x += 38.0f + spacing;

    const char* title = "포미 주차";
    const ImVec2 title_size = text_size(title, 22.0f, true);
    place(x, row_top, kRowHeight, title_size.y);
    bold_text(title, 22.0f, p[Slot::bar_text]);
    // The title is followed by a fixed gap of 18 rather than the style's item spacing.
    x += title_size.x + 18.0f;

    for (const ScreenButton& button : kScreenButtons) {
        // Only the button of the shown screen is filled.
        const bool current = app.ui.screen == button.screen;
        ButtonLook look;
        if (current) look.fill = sign ? kWhite : p[Slot::control];
        look.text = current ? (sign ? p[Slot::accent] : p[Slot::text])
                            : (sign ? kSignOtherScreen : p[Slot::weak_text]);
        look.rounding = 9.0f;
        look.text_size = 18.0f;
        look.min_size = ImVec2(112.0f, 44.0f);
        // The size is measured before drawing so place can centre the button and x can advance
        // past it.
        const ImVec2 size = painted_button_size(button.label, look);
        place(x, row_top, kRowHeight, size.y);
        if (painted_button(button.label, look)) actions.push(Action::ShowScreen{button.screen});
        x += size.x + spacing;
    }

    // The status area is laid out leftwards from the window's content right edge.
    const float right = ImGui::GetCurrentWindow()->ContentRegionRect.Max.x;
    top_bar_status(app.ui.theme, actions, app.update_state.update_offer, p, right, row_top,
                   kRowHeight);
    // The row is one line of the panel.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(0.0f, kRowHeight));
}

// Items are drawn right to left, so the code's order is the reverse of their order on screen.
void top_bar_status(int theme, ActionSink& actions,
                    const std::optional<UpdateOffer>& offer, const ThemePalette& p, float right,
                    float row_top, float row_height) {
    const bool sign = is_sign_theme(p);
    const float spacing = ImGui::GetStyle().ItemSpacing.x * 0.6f;
    float x = right;
    // put moves x left by the item's width and then centres the item vertically at that x.
    auto put = [&](ImVec2 size) {
        x -= size.x;
        place(x, row_top, row_height, size.y);
    };

    if (offer) {
        const std::string label = update_button_label(offer->version);
        const ButtonLook look = update_button_look(p);
        put(painted_button_size(label, look));
        // The pushed ID keeps this button's identity apart from any other button with the same
        // label.
        ImGui::PushID("update_offer");
        if (painted_button(label, look)) actions.push(Action::ApplyUpdate{});
        ImGui::PopID();
        x -= 10.0f;
    }

    // The clock keeps the width of its widest time, so nothing left of it
    // moves when the minute changes.
    const std::string clock = clock_label(clock::local_now());
    const ImVec2 clock_size = text_size(clock, 20.0f, true);
    const float clock_width = widest_clock_width();
    put(ImVec2(clock_width, clock_size.y));
    // The clock is placed at the left of its reserved width and shifted right by the difference,
    // so it is right-aligned. For example, a widest width of 120 and a current width of 112 shift
    // the text by 8.
    ImGui::SetCursorScreenPos(ImGui::GetCursorScreenPos() + ImVec2(clock_width - clock_size.x, 0.0f));
    bold_text(clock, 20.0f, p[Slot::bar_text]);
    x -= 16.0f;

    // Counting down while laying out leftwards puts the themes in index order from left to right.
    for (int index = kThemeCount - 1; index >= 0; --index) {
        const bool current = index == theme;
        const char* name = theme_palette(index).name;
        const ButtonLook look = theme_button_look(p, current);
        put(painted_button_size(name, look));
        if (painted_button(name, look)) actions.push(Action::SetTheme{index});
        if (ImGui::IsItemHovered()) {
            ImGui::BeginTooltip();
            ImGui::TextUnformatted("테마");
            ImGui::EndTooltip();
        }
        x -= spacing;
    }

    const char* caption = "테마";
    // The caption goes left of the leftmost theme button, at the final x.
    put(text_size(caption, 13.0f, false));
    regular_text(caption, 13.0f, sign ? kSignCaption : p[Slot::weak_text]);
}

}  // namespace pomi
