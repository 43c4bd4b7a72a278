#pragma once
// The toast: the one transient message at the bottom left of the window.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pomi {

struct ThemePalette;

// A monotonic instant: clock::mono_millis().
using Instant = std::int64_t;

// A transient message of the window. Several stack, each for its own time.
struct Toast {
    std::string text;
    Instant shown_at = 0;
    bool is_error = false;
};

// How long a toast stays: 5 whole seconds, 8 for an error.
int toast_seconds(const Toast& toast);

// The lines of text a toast in the toast strip holds.
inline constexpr int kToastStripLines = 2;

// The height of the toast strip, the band along the bottom edge that the
// window's layout keeps free of controls and figures: a toast of
// kToastStripLines lines, 8 points from the edge and 6 from the screen above.
float toast_strip_height();

// One toast as it shows: its text (cut to the strip's lines where nothing
// else had room), its frame and the width its text wraps in.
struct PlacedToast {
    const Toast* toast = nullptr;
    std::string text;
    ImRect frame;
    float wrap = 0.0f;
};

// Where the toasts of `stack` (the oldest first, the newest last) stand in
// this frame, and which of them: called once the frame's screen and dialog
// are laid out. With no dialog open they stand in `strip`, the toast strip,
// where nothing is read or clicked: in a row kToastGap apart from its
// bottom-left corner (20 points in from its left edge, 8 up from its
// bottom), the oldest first, leaving the oldest out while the row would leave
// the strip. While a dialog is open they go to the first corner
// (bottom-left, top-left, bottom-right, top-right) or place down the sides
// where the stack covers none of its controls (its scroll bars among them)
// and none of its texts, wrapped narrower where only the room beside the
// dialog is free, leaving the oldest out while none has room for them all. A
// newest toast too high for any such place shows the lines the strip holds,
// ending in "…"; over a dialog that leaves no room even for that, none shows
// while it is open. The caller holds back those left out until there is room
// (their time waits).
std::vector<PlacedToast> place_toasts(const std::vector<const Toast*>& stack, const ImRect& strip);

// Draws the placed toasts over everything else, also over an open dialog.
// Each is a frame filled with the theme's `text` colour (`bad` for an
// error), corner radius 12, margins 20 left and right and 14 top and bottom,
// holding `toast_text` in `background`, its text wrapped to stand inside
// its place. A toast takes the clicks that land on it: nothing under it sees them.
void draw_toasts(const std::vector<PlacedToast>& shown, const ThemePalette& palette);

// The most lines (split at "\n") a toast shows.
inline constexpr std::size_t kToastLines = 4;

// A toast's text as it is kept and drawn: at most kBoundedTextChars
// characters and kToastLines lines, either cut ending in "…". Wrapped in 900
// points, the characters give a few lines more at most, so a toast always
// stays well inside the window.
std::string toast_bounded(std::string_view text);

// The gap between two stacked toasts.
inline constexpr float kToastGap = 10.0f;

// The widest a toast's text wraps in.
inline constexpr float kToastMaxTextWidth = 900.0f;

// The inside of the toast: the text in bold 18 (cut by `toast_bounded`),
// wrapped in a width of at least 420 (or all of `max_width` when that is
// less) and at most `max_width` points. Draws at
// `pos` into `list`; returns the size used.
ImVec2 toast_text(ImDrawList* list, ImVec2 pos, const std::string& text, ImU32 colour,
                  float max_width = kToastMaxTextWidth);
ImVec2 toast_text_size(const std::string& text, float max_width = kToastMaxTextWidth);

}  // namespace pomi
