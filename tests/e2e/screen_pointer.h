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

class Screen {
public:
    explicit Screen(std::string display) : display_(std::move(display)) {}

    // The whole screen now, as a BMP written to `file`.
    Bmp capture(const std::filesystem::path& file) const {
        run("import -display " + display_ + " -window root -type TrueColor 'BMP3:" + file.string() + "'");
        return read_bmp(file);
    }
    // A press and a release of the primary button at (x, y), each held a moment
    // so that the program draws frames in between; then the pointer leaves.
    void click(int x, int y) const {
        run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
            " sleep 0.3 mousedown 1 sleep 0.3 mouseup 1 sleep 0.4 mousemove 1 1");
    }
    void pointer_away() const { run("xdotool mousemove 1 1"); }

private:
    void run(const std::string& command) const {
        const std::string line = "DISPLAY=" + display_ + " " + command + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(line.c_str()), 0) << command;
    }
    std::string display_;
};

}  // namespace pomi::e2e
