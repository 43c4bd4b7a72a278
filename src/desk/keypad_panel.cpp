// The keypad panel at the right of the window: the number box, the hint,
// the keys, the confirm key and the security-office reminder.
#include "desk/keypad_panel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "desk/desk_state.h"
#include "desk/keypad_keys.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

// These are the full heights of the box, keys, confirm key and reminder, with the least each
// shrinking part may take. The key gap separates keys both across and down.
constexpr float kBoxHeight = 132.0f;
constexpr float kMinBoxHeight = 96.0f;
constexpr float kKeyGap = 8.0f;
constexpr float kKeyHeight = 78.0f;
constexpr float kMinKeyHeight = 48.0f;
constexpr float kConfirmHeight = 84.0f;
constexpr float kMinConfirmHeight = 60.0f;
constexpr float kReminderHeight = 52.0f;

void number_box(const std::string& number, const ThemePalette& p, float width, float height) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect box(pos, pos + ImVec2(width, height));
    ImGui::ItemSize(box.GetSize());
    // A box that is clipped still takes its space but draws nothing.
    if (!ImGui::ItemAdd(box, 0)) return;
    ImDrawList* dl = window->DrawList;
    dl->AddRectFilled(box.Min, box.Max, p[Slot::display], 14.0f);
    dl->AddRect(box.Min, box.Max, p[Slot::border], 14.0f, 0, 1.0f);

    const KeypadDisplay display = keypad_display(number);
    FontScope scope(84.0f, true);
    ImFont* f = ImGui::GetFont();
    // The four places share the width less 20 on each side, and each digit is centred in its own
    // cell.
    const float cell = (width - 40.0f) / 4.0f;
    const float middle = (box.Min.y + box.Max.y) * 0.5f;
    for (int i = 0; i < 4; ++i) {
        const char* c = &display.places[static_cast<std::size_t>(i)];
        const ImVec2 size = f->CalcTextSizeA(f->FontSize, FLT_MAX, 0.0f, c, c + 1);
        const ImVec2 at(box.Min.x + 20.0f + (i + 0.5f) * cell - size.x * 0.5f, middle - size.y * 0.5f);
        // Places to the left of the typed digits are padding zeros and drawn dim: "12" gives
        // 0,0,1,2 with places 0 and 1 dim.
        const bool dim = i < 4 - display.typed;
        dl->AddText(f, f->FontSize, at, dim ? p[Slot::display_dim] : p[Slot::display_text], c,
                    c + 1);
    }
}

bool reminder_box(std::string_view text, const ThemePalette& p, float width) {
    ButtonLook look;
    look.fill = p[Slot::highlight];
    look.border = p[Slot::bad];
    look.text = p[Slot::text];
    look.rounding = 10.0f;
    look.min_size = ImVec2(width, kReminderHeight);
    look.exact_size.x = width;
    return painted_button(text, look);
}

}  // namespace

KeypadDisplay keypad_display(std::string_view number) {
    KeypadDisplay display;
    // Only the last four characters are kept, so "123456" shows 3456 with typed 4. Empty input
    // leaves four dim zeros.
    const std::size_t n = std::min<std::size_t>(number.size(), 4);
    display.typed = static_cast<int>(n);
    for (std::size_t i = 0; i < n; ++i) display.places[4 - n + i] = number[number.size() - n + i];
    return display;
}

std::string handover_reminder_text(std::size_t cars) {
    return "보안실 처리 기다림 " + std::to_string(cars) + "대 — 입력";
}

KeypadHeights keypad_heights(float available_height, float fixed_height) {
    // Worked cases: with room 600 the key gets (600-216)/4=96, clamped to 78, and short_by is -72,
    // so all parts are full. With room 390 the key gets 43.5, raised to 48. short_by is 18 of a
    // possible 60, so the share is 0.3, giving a box of 121 and a confirm key of 76. With room 300
    // the share clamps to 1, giving 96 and 60.
    const float room = available_height - fixed_height;
    KeypadHeights heights;
    heights.key = std::clamp((room - kBoxHeight - kConfirmHeight) / 4.0f, kMinKeyHeight, kKeyHeight);
    // Still short with the least keys: the number box and the confirm key give way alike.
    const float short_by = kBoxHeight + kConfirmHeight + 4.0f * heights.key - room;
    const float can_give = (kBoxHeight - kMinBoxHeight) + (kConfirmHeight - kMinConfirmHeight);
    const float share = std::clamp(short_by / can_give, 0.0f, 1.0f);
    heights.box = std::floor(kBoxHeight - (kBoxHeight - kMinBoxHeight) * share);
    heights.confirm = std::floor(kConfirmHeight - (kConfirmHeight - kMinConfirmHeight) * share);
    return heights;
}

void keypad_panel(const App& app, ActionSink& actions) {
    const ThemePalette& p = theme_palette(app.ui.theme);
    const KeypadState& keypad = desk_state(app).keypad;
    const float width = ImGui::GetContentRegionAvail().x;
    const bool reminder = !app.lists.handover.empty();

    // The spaces below are exact: no item spacing in between.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kKeyGap, 0.0f));
    // This must match the spaces added below: 4 above the box, 6 on each side of the hint, one key
    // gap after each of the four rows, 14 before the reminder, and the reminder itself.
    const float hint_height = text_size(keypad.hint, 15.0f, false).y;
    // The reminder's place is kept while it is not shown: the keys keep their
    // size and place when cars start waiting for the security office.
    const float fixed = 4.0f + 6.0f + hint_height + 6.0f + 4.0f * kKeyGap + 14.0f + kReminderHeight;
    const KeypadHeights heights = keypad_heights(ImGui::GetContentRegionAvail().y, fixed);

    add_space(4.0f);
    number_box(keypad.number, p, width, heights.box);
    add_space(6.0f);
    keypad_frame(keypad.hint, p[Slot::weak_text]);
    add_space(6.0f);
    // Three keys and the two gaps between them fill the panel's width.
    const float key_width = (width - 2.0f * kKeyGap) / 3.0f;
    const KeyColors colors{p[Slot::control], p[Slot::border], p[Slot::text],
                           p[Slot::weak_text]};
    for (const auto& row : kKeypadRows) {
        keypad_keys(row, colors, key_width, heights.key, actions);
        add_space(kKeyGap);
    }
    if (themed_button(app.ui.theme, "확인", true, width, heights.confirm))
        actions.push(Action::Confirm{});
    add_space(14.0f);
    if (reminder && reminder_box(handover_reminder_text(app.lists.handover.size()), p, width))
        actions.push(Action::OpenHandoverList{});
    // Restores the item spacing pushed at the top, so items drawn after the panel use the earlier
    // spacing.
    ImGui::PopStyleVar();
}

}  // namespace pomi
