#pragma once
// The screen of a display and its pointer, as a user would see and move them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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
