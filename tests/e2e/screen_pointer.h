#pragma once
// The screen of a display and its pointer, as a user would see and move them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/x_screen.h"

namespace pomi::e2e {

// Pixel tests on screenshots (0xRRGGBB).
inline int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }
inline bool bright(std::uint32_t rgb) {
    return channel(rgb, 16) >= 200 && channel(rgb, 8) >= 200 && channel(rgb, 0) >= 200;
}
inline bool coloured(std::uint32_t rgb) {
    const int r = channel(rgb, 16), g = channel(rgb, 8), b = channel(rgb, 0);
    return std::max({r, g, b}) - std::min({r, g, b}) >= 60;
}

// A coarse picture of a screenshot for a failure's message: a character per
// cell, from the pixel at its middle (' ' black, '#' bright, '*' a strong
// colour, '.' anything else).
inline std::string screen_outline(const Bmp& shot, int columns = 64, int rows = 18) {
    std::string text;
    for (int row = 0; row < rows && shot.width() > 0; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t c = shot.rgb((2 * column + 1) * shot.width() / (2 * columns),
                                             (2 * row + 1) * shot.height() / (2 * rows));
            text += (c & 0xFFFFFF) == 0 ? ' ' : bright(c) ? '#' : coloured(c) ? '*' : '.';
        }
        text += '\n';
    }
    return text;
}

// The one primary button of an open dialog on a screenshot: the widest run of
// one strong colour with the dialog's bright surface at both ends, while the
// screen behind the dialog is dimmed (never bright) at the left edge.
struct ButtonRun {
    int left = 0;
    int width = 0;
    int top = 0;
    int bottom = 0;
    int mid_x() const { return left + width / 2; }
    int mid_y() const { return (top + bottom) / 2; }
};

inline std::optional<ButtonRun> find_dialog_primary_button(const Bmp& shot) {
    int best = 0, best_x0 = 0, best_y = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width();) {
            const std::uint32_t c = shot.rgb(x, y);
            int end = x;
            while (end < shot.width() && shot.rgb(end, y) == c) ++end;
            const int length = end - x;
            if (coloured(c) && length > best && x >= 3 && end + 3 < shot.width() && bright(shot.rgb(x - 3, y)) &&
                bright(shot.rgb(end + 2, y))) {
                best = length;
                best_x0 = x;
                best_y = y;
            }
            x = end;
        }
    }
    if (best < 100 || bright(shot.rgb(2, best_y))) return std::nullopt;
    const std::uint32_t accent = shot.rgb(best_x0, best_y);
    ButtonRun run{best_x0, best, best_y, best_y};
    while (run.top > 0 && shot.rgb(run.mid_x(), run.top - 1) == accent) --run.top;
    while (run.bottom + 1 < shot.height() && shot.rgb(run.mid_x(), run.bottom + 1) == accent) ++run.bottom;
    return run;
}

}  // namespace pomi::e2e
