#pragma once
// The screen of an X display and its pointer, as a user would see and move
// them: screenshots of the whole screen and clicks with the primary button.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "tests/e2e/e2e_harness.h"

namespace pomi::e2e {

// Standard output of a shell command (the X tools read UTF-8 window names).
inline std::string output_of(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(("LC_ALL=C.UTF-8 " + command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

class Screen {
public:
    explicit Screen(std::string display) : display_(std::move(display)) {}

    // The whole screen now, as a BMP written to `file`.
    // (On a busy machine `import` now and then fails to read the screen: it is asked again.)
    Bmp capture(const std::filesystem::path& file) const {
        const std::string command =
            "import -display " + display_ + " -window root -type TrueColor 'BMP3:" + file.string() + "'";
        run_again_if_failed(command);
        return read_bmp(file);
    }
    // The whole screen once it differs from `before` (when given: the effect
    // of a click drawn) and then shows the same in two captures in a row (the
    // window done moving and drawing); the last capture when `limit` passes.
    Bmp capture_settled(const std::filesystem::path& file, const Bmp* before = nullptr,
                        std::chrono::seconds limit = std::chrono::seconds(60)) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        Bmp last = capture(file);
        bool changed = before == nullptr || last.bytes != before->bytes;
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            Bmp now = capture(file);
            const bool same = now.bytes == last.bytes;
            changed = changed || now.bytes != before->bytes;
            last = std::move(now);
            if (changed && same) break;
        }
        return last;
    }
    // A part of the screen now: `width` × `height` from (x, y).
    Bmp capture(const std::filesystem::path& file, int x, int y, int width, int height) const {
        const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) +
                                 "+" + std::to_string(y);
        run_again_if_failed("import -display " + display_ + " -window root -crop " + crop +
                            " +repage -type TrueColor 'BMP3:" + file.string() + "'");
        return read_bmp(file);
    }
    // A click of the primary button at (x, y), then the pointer leaves. A busy
    // program reads input frames late, at wherever the pointer is by then: the
    // pointer waits over its target until the program drew it there (when the
    // target shows it), and leaves once the screen shows what the click did.
    void click(int x, int y) const {
        const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                           ("pomi-click-" + std::to_string(::getpid()) + ".bmp");
        const Bmp over = point_at(x, y, file);
        press_release();
        capture_settled(file, &over, std::chrono::seconds(60));
        pointer_away();
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    void pointer_away() const { run_again_if_failed("xdotool mousemove 1 1"); }
    // The pointer to (x, y), where it stays; the screen once the program drew
    // it there (the target's hover look; a target without one is waited for
    // 10 s at most), captured into `file`.
    Bmp point_at(int x, int y, const std::filesystem::path& file) const {
        const Bmp away = capture(file);
        run_again_if_failed("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
        return capture_settled(file, &away, std::chrono::seconds(10));
    }
    // A press and a release of the primary button where the pointer is.
    void press_release() const { run("xdotool mousedown 1 sleep 0.3 mouseup 1"); }
    // Gives the keyboard to the window titled `title`, as a window manager does on a click.
    void focus(const std::string& title) const {
        run_again_if_failed("xdotool search --name '^" + title + "$' windowfocus");
    }
    // Typing on the keyboard into the window that has the input focus:
    // ASCII text, or key names such as "BackSpace" or "Return".
    void type(const std::string& ascii) const { run("xdotool type --delay 60 '" + ascii + "'"); }
    void key(const std::string& name, int times = 1) const {
        run("xdotool key --delay 60 --repeat " + std::to_string(times) + " " + name);
    }
    // Keys named one after another ("4 8 2 1 Return"), `delay_ms` apart.
    void keys(const std::string& names, int delay_ms) const {
        run("xdotool key --delay " + std::to_string(delay_ms) + " " + names);
    }
    // The top-level windows, a line each: name, size and place, and whether
    // each is mapped (for a failure's message when the screen shows nothing expected).
    std::string windows() const {
        std::string lines;
        const std::string tree = output_of("xwininfo -display " + display_ + " -root -children");
        std::size_t at = 0;
        while ((at = tree.find("     0x", at)) != std::string::npos) {
            const std::size_t end = tree.find('\n', at);
            const std::string line = tree.substr(at + 5, end - at - 5);
            const std::string id = line.substr(0, line.find(' '));
            const std::string info = output_of("xwininfo -display " + display_ + " -id " + id);
            const std::size_t state = info.find("Map State: ");
            lines += line + (state == std::string::npos ? "" : ", " + info.substr(state, info.find('\n', state) - state)) + "\n";
            at = end;
        }
        return lines.empty() ? "(no window)\n" : lines;
    }
    // Any xdotool command chain ("keydown BackSpace sleep 0.9 keyup BackSpace").
    void xdotool(const std::string& commands) const { run("xdotool " + commands); }

private:
    bool succeeds(const std::string& command) const {
        const std::string line = "DISPLAY=" + display_ + " " + command + " >/dev/null 2>&1";
        return std::system(line.c_str()) == 0;
    }
    void run(const std::string& command) const { EXPECT_TRUE(succeeds(command)) << command; }
    // A command that does the same however often it runs: on a busy machine
    // the X server can refuse a connection now and then, as for the captures.
    void run_again_if_failed(const std::string& command) const {
        bool done = false;
        for (int attempt = 0; attempt < 5 && !done; ++attempt) done = succeeds(command);
        EXPECT_TRUE(done) << command;
    }
    std::string display_;
};

}  // namespace pomi::e2e
