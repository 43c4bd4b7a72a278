#pragma once
// The program's warning box on an X display (the Linux program's SDL box, the
// Windows program's box under Wine): finding it by its title and capturing it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/x_screen.h"

namespace pomi::e2e {

struct Box {
    int width = 0, height = 0, x = 0, y = 0;
};

// A top-level window titled "포미 주차" narrower than `widest`: the warning box
// (the program's own window, maximised, fills the screen; under Wine without a
// window manager it keeps its first size, at least 1280 wide).
inline std::optional<Box> find_box(const std::string& display, int widest = kScreenWidth) {
    const std::string tree = output_of("xwininfo -display " + display + " -root -tree");
    static const std::regex line("\"포미 주차\": \\([^)]*\\)\\s+(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)");
    for (auto it = std::sregex_iterator(tree.begin(), tree.end(), line); it != std::sregex_iterator(); ++it) {
        const Box box{std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])};
        if (box.width > 1 && box.width < widest && box.height < kScreenHeight) return box;
    }
    return std::nullopt;
}

inline std::optional<Box> wait_for_box(const std::string& display, std::chrono::milliseconds limit,
                                       int widest = kScreenWidth) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (auto box = find_box(display, widest)) return box;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return std::nullopt;
}

// The box as it is on the screen: a PNG at `png` and the same as a BMP at `bmp`;
// an empty Bmp when the capture failed.
inline Bmp capture_box(const std::string& display, const Box& box, const std::filesystem::path& png,
                       const std::filesystem::path& bmp) {
    const std::string crop = std::to_string(box.width) + "x" + std::to_string(box.height) + "+" +
                             std::to_string(box.x) + "+" + std::to_string(box.y);
    const std::string command = "import -display " + display + " -window root -crop " + crop + " +repage '" +
                                png.string() + "' && convert '" + png.string() +
                                "' -alpha off -type TrueColor 'BMP3:" + bmp.string() + "'";
    if (std::system(command.c_str()) != 0) return Bmp{};
    return read_bmp(bmp);
}

// The box captured again until `drawn(shot)` holds, at most `limit`: on a busy
// machine a box stands on the screen a moment before its face is painted.
template <class Drawn>
Bmp capture_box_once(const std::string& display, const Box& box, const std::filesystem::path& png,
                     const std::filesystem::path& bmp, Drawn drawn,
                     std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    Bmp shot;
    wait_until([&] { return drawn(shot = capture_box(display, box, png, bmp)); }, limit);
    return shot;
}

}  // namespace pomi::e2e
