/*
 * Lays out the window's fixed panels each frame from the display size: the top bar across the top,
 * a banner band under it only while a banner or notice exists, the keypad column at the right down
 * to the bottom, and the central screen to its left, ending above the toast strip. Each panel goes
 * through `panel`, and its contents are the registry's drawings, each given a new ActionSink over
 * app.actions.
 */
#include "app/panels.h"

#include <imgui_internal.h>

#include <algorithm>

#include "app/app.h"
#include "ui/theme.h"
#include "ui/message_line.h"
#include "ui/toast.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

// No title, moving, resizing, saved settings, raising on focus or keyboard navigation: only the
// layout places the panels, and a click never reorders them.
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
    // The style is popped right after Begin, which has already taken the padding, border and
    // background, so the content draws in the normal style.
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);
    if (open) content();
    ImGui::End();
}

constexpr float kBannerMarginX = 20.0f;
constexpr float kBannerMarginY = 8.0f;
// The most lines of an earlier copy's notice in view at once: a longer one
// scrolls inside the banner, so that it never takes the booth's screen and
// the program's own messages stand whole above it.
constexpr int kNoticeLines = 4;

// The banner's height for its messages wrapped across a window `width` wide;
// 0 when it has none.
float banner_height(const App& app, float width) {
    // A 1000-wide window wraps the messages in 1000 - 2*20 = 960, and a window under 40 wide gives
    // 0 rather than a negative width.
    const float inside = std::max(0.0f, width - 2.0f * kBannerMarginX);
    float height = 0.0f;
    if (app.ui.banner) height += message_line_height(*app.ui.banner, inside);
    if (app.ui.banner && app.ui.notice) height += ImGui::GetStyle().ItemSpacing.y;
    if (app.ui.notice) height += scrolled_message_height(*app.ui.notice, inside, kNoticeLines);
    return height > 0.0f ? kBannerMarginY + height + kBannerMarginY : 0.0f;
}

// A drawing nobody registered is an empty function and leaves the panel blank.
void draw_with(App& app, const Registry::DrawFn& draw) {
    ActionSink sink(app.actions);
    if (draw) draw(app, sink);
}

// The program's own messages first, then what an earlier copy left, each with its own "닫기".
void banner_panel(const App& app, ActionSink& out) {
    const ImU32 bad = theme_palette(app.ui.theme)[Slot::bad];
    // Dismissing only queues an action: the App is read-only here, so the message stays in app.ui
    // until that action is handled.
    if (app.ui.banner && message_line(*app.ui.banner, bad, "banner")) out.push(Action::DismissBanner{});
    if (app.ui.notice && scrolled_message(*app.ui.notice, bad, kNoticeLines, "notice"))
        out.push(Action::DismissNotice{});
}

// On a display narrower than 440 the keypad column takes the whole width, and the central panel
// gets a width of 0.
float keypad_panel_width() { return std::min(kKeypadPanelWidth, ImGui::GetIO().DisplaySize.x); }

}  // namespace

// On a 1280x800 display a kept strip of height h spans x 0..840 and y 800-h..800. When the strip
// is not kept, its top is the bottom edge and its height is 0.
ImRect toast_strip(const App& app) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float height = app.ui.toast_strip_kept ? toast_strip_height() : 0.0f;
    const float top = std::max(0.0f, display.y - height);
    return ImRect(ImVec2(0.0f, top), ImVec2(std::max(0.0f, display.x - keypad_panel_width()), display.y));
}

void draw_panels(App& app) {
    const ThemePalette& p = theme_palette(app.ui.theme);
    const ImVec2 display = ImGui::GetIO().DisplaySize;

    const float top_height = 6.0f + kTopBarRowHeight + 6.0f;
    panel(PanelFrame{"##top_panel", ImVec2(0, 0), ImVec2(display.x, top_height), p[Slot::bar],
                     1.0f, p[Slot::border], ImVec2(20, 6),
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse},
          [&] { draw_with(app, app.registry.panel_drawing(Panel::TopBar)); });

    // The first free y: 6 + 64 + 6 = 76 under the top bar, plus the banner's height when it shows.
    float below = top_height;
    if (const float height = banner_height(app, display.x); height > 0.0f) {
        panel(PanelFrame{"##banner_panel", ImVec2(0, below), ImVec2(display.x, height),
                         p[Slot::highlight], 0.0f, p[Slot::border], ImVec2(kBannerMarginX, kBannerMarginY),
                         ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse},
              [&] {
                  ActionSink sink(app.actions);
                  banner_panel(app, sink);
              });
        below += height;
    }

    const float rest = std::max(0.0f, display.y - below);
    const float keypad_width = keypad_panel_width();
    panel(PanelFrame{"##keypad_panel", ImVec2(display.x - keypad_width, below),
                     ImVec2(keypad_width, rest), p[Slot::surface], 1.0f, p[Slot::border],
                     ImVec2(20, 20)},
          [&] { draw_with(app, app.registry.panel_drawing(Panel::Keypad)); });

    // The central panel takes the strip's width and ends at the strip's top; a display shorter
    // than the bars gives it a height of 0.
    const ImRect strip = toast_strip(app);
    panel(PanelFrame{kCentralPanelName, ImVec2(0, below),
                     ImVec2(strip.GetWidth(), std::max(0.0f, strip.Min.y - below)),
                     p[Slot::background], 0.0f, p[Slot::border], ImVec2(20, 20)},
          [&] { draw_with(app, app.registry.screen_drawing(app.ui.screen)); });
    // The strip holds nothing but the toasts, drawn later over everything.
    if (strip.GetHeight() <= 0.0f) return;
    // Only the background fills the strip, and with NoInputs clicks pass through it.
    panel(PanelFrame{"##toast_strip", strip.Min, strip.GetSize(), p[Slot::background], 0.0f, p[Slot::border],
                     ImVec2(0, 0), ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoScrollbar},
          [] {});
}

}  // namespace pomi
