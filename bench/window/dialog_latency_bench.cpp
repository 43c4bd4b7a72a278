// From an input to the presented frame that shows the dialog it opens, in the
// real program under a DISPLAY (Xvfb, software rendering), the machine's own
// keys and clicks made with xdotool. The program, given a test script, says
// when the first frame showing a dialog was presented ("script: dialog on
// screen at <ms>", on the monotonic clock this process shares); the input is
// timed just before xdotool is started for the key or the button's release,
// so the figure includes xdotool's own start and is never less than the real
// one. Goal: at most two frames and the drawing of one, under 100 ms on an
// idle machine, median and worst of the runs.
//
// Usage: bench_window_dialogs [runs]    (default 10 a dialog)
#include "program_copy.h"
#include "goal_line.h"

#include "store/store.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double kGoalMillis = 100.0;

long long mono_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool xdotool(const std::string& commands) { return std::system(("xdotool " + commands + " >/dev/null 2>&1").c_str()) == 0; }

// The times the program said its dialogs came on screen, in order.
std::vector<long long> dialogs_shown(const fs::path& errors) {
    std::ifstream in(errors);
    std::vector<long long> shown;
    constexpr std::string_view kLine = "script: dialog on screen at ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(kLine, 0) == 0) shown.push_back(std::atoll(line.c_str() + kLine.size()));
    return shown;
}

// The newest dialog's time once more than `seen` came; nothing after 10 s.
std::optional<long long> wait_for_dialog(const fs::path& errors, std::size_t seen) {
    for (const long long until = mono_ms() + 10'000; mono_ms() < until; std::this_thread::sleep_for(2ms)) {
        const std::vector<long long> shown = dialogs_shown(errors);
        if (shown.size() > seen) return shown.back();
    }
    return std::nullopt;
}

std::string local_time(std::time_t seconds_ago) {
    const std::time_t t = std::time(nullptr) - seconds_ago;
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// One car 4821 parked (its exit dialog) and two cars 1234 (the pick list).
bool seed(const fs::path& data) {
    pomi::Result<pomi::Store> store = pomi::Store::open(data);
    if (!store) return false;
    const pomi::StoreRow first = store->stores(false).at(0);
    return store->insert_entry("4821", "", first, "", local_time(20 * 60)) &&
           store->insert_entry("1234", "", first, "", local_time(30 * 60)) &&
           store->insert_entry("1234", "", first, "", local_time(40 * 60));
}

// The screen as a binary PPM: width, height and RGB bytes.
struct Picture {
    int width = 0, height = 0;
    std::string rgb;
    unsigned pixel(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return (static_cast<unsigned char>(rgb[at]) << 16) | (static_cast<unsigned char>(rgb[at + 1]) << 8) |
               static_cast<unsigned char>(rgb[at + 2]);
    }
};

std::optional<Picture> capture(const fs::path& file) {
    if (std::system(("import -window root -depth 8 'ppm:" + file.string() + "' >/dev/null 2>&1").c_str()) != 0)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int max = 0;
    Picture p;
    in >> magic >> p.width >> p.height >> max;
    in.get();
    p.rgb.assign(static_cast<std::size_t>(p.width) * p.height * 3, '\0');
    in.read(p.rgb.data(), static_cast<std::streamsize>(p.rgb.size()));
    if (magic != "P6" || !in) return std::nullopt;
    return p;
}

// The middle of the topmost run of one strong colour 150 to 200 pixels long
// left of the keypad panel: on the closing screen the day row's one primary
// button, "영업 마감" (170 wide).
std::optional<std::pair<int, int>> primary_button(const Picture& p) {
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width - 460;) {
            const unsigned c = p.pixel(x, y);
            int end = x;
            while (end < p.width - 460 && p.pixel(end, y) == c) ++end;
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            if (std::max({r, g, b}) - std::min({r, g, b}) >= 60 && end - x >= 150 && end - x <= 200)
                return std::make_pair((x + end) / 2, y + 12);
            x = end;
        }
    }
    return std::nullopt;
}

struct Program {
    bench::ProgramCopy copy;
    fs::path errors;
    pid_t pid = -1;
};

Program start(const bench::ProgramCopy& copy, const std::string& script, const std::string& name,
              bool wait_for_window = true) {
    Program p{copy, copy.folder / (name + ".log"), -1};
    bench::Launch launch;
    launch.env = {"POMI_SCRIPT=" + script, "TZ=Asia/Seoul"};
    launch.errors = p.errors;
    p.pid = bench::start_copy(copy, {}, launch);
    if (!wait_for_window) return p;
    // The window is up and the script's steps are done.
    for (int i = 0; i < 600 && !xdotool("search --name '^포미 주차$'"); ++i) std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(3s);
    return p;
}

void stop(Program& p) {
    if (p.pid < 0) return;
    kill(p.pid, SIGTERM);
    waitpid(p.pid, nullptr, 0);
    p.pid = -1;
}

void report(const char* what, const std::vector<double>& ms, int runs) {
    char name[96];
    std::snprintf(name, sizeof name, "%s: median of %zu/%d", what, ms.size(), runs);
    bench::goal_line(name, bench::percentile(ms, 0.5), "ms", kGoalMillis);
    std::snprintf(name, sizeof name, "%s: worst", what);
    bench::goal_line(name, ms.empty() ? 1e9 : *std::max_element(ms.begin(), ms.end()), "ms", kGoalMillis);
    std::string each;
    for (const double m : ms) {
        each += ' ';
        each += std::to_string(static_cast<long long>(m));
    }
    std::printf("  runs (ms):%s\n", each.c_str());
}

// A dialog opened by Enter after the digits on the home keypad, then closed with Escape.
std::vector<double> by_key(const Program& p, const std::string& digits, int runs) {
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        xdotool("key --delay 30 BackSpace BackSpace BackSpace BackSpace " + digits);
        std::this_thread::sleep_for(300ms);
        const std::size_t seen = dialogs_shown(p.errors).size();
        const long long typed = mono_ms();
        xdotool("key Return");
        if (const std::optional<long long> shown = wait_for_dialog(p.errors, seen)) ms.push_back(*shown - typed);
        std::this_thread::sleep_for(400ms);
        xdotool("key Escape");
        std::this_thread::sleep_for(500ms);
    }
    return ms;
}

// A dialog opened by a click at (x, y), the pointer resting there, then closed with Escape.
std::vector<double> by_click(const Program& p, int x, int y, int runs) {
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
        std::this_thread::sleep_for(700ms);  // the control under the pointer settles
        xdotool("mousedown 1");
        std::this_thread::sleep_for(100ms);
        const std::size_t seen = dialogs_shown(p.errors).size();
        const long long released = mono_ms();
        xdotool("mouseup 1");
        if (const std::optional<long long> shown = wait_for_dialog(p.errors, seen)) ms.push_back(*shown - released);
        std::this_thread::sleep_for(400ms);
        xdotool("key Escape");
        xdotool("mousemove 1 1");
        std::this_thread::sleep_for(500ms);
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr || !xdotool("version")) {
        std::fprintf(stderr, "dialog benchmark: needs a DISPLAY (Xvfb) and xdotool\n");
        return 2;
    }
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 10;
    const bench::ProgramCopy copy = bench::copy_program(POMI_EXE, "pomi-dialog-bench", "pomi");
    {
        Program first = start(copy, "quit", "first", false);
        waitpid(first.pid, nullptr, 0);
    }
    if (!seed(copy.folder / "data")) {
        std::fprintf(stderr, "dialog benchmark: could not seed the database\n");
        return 1;
    }
    xdotool("mousemove 1 1");  // with no window manager the keys go to the window under the pointer
    Program home = start(copy, "theme:B|wait:5", "home");
    xdotool("mousemove 200 300");
    const std::vector<double> entry = by_key(home, "5 6 1 0", runs);
    const std::vector<double> exit = by_key(home, "4 8 2 1", runs);
    const std::vector<double> pick = by_key(home, "1 2 3 4", runs);
    stop(home);

    xdotool("mousemove 1 1");
    Program closing = start(copy, "theme:B|tab:close|wait:5", "closing");
    std::vector<double> confirm;
    const std::optional<Picture> shot = capture(copy.folder / "closing.ppm");
    const std::optional<std::pair<int, int>> button = shot ? primary_button(*shot) : std::nullopt;
    if (button) std::fprintf(stderr, "dialog benchmark: 영업 마감 at %d, %d\n", button->first, button->second);
    if (button) confirm = by_click(closing, button->first, button->second, runs);
    else std::fprintf(stderr, "dialog benchmark: no \"영업 마감\" button found on the screen\n");
    stop(closing);

    report("new entry (Enter)", entry, runs);
    report("exit (Enter)", exit, runs);
    report("pick a car (Enter)", pick, runs);
    report("closing confirmation (click on 영업 마감)", confirm, runs);
    std::error_code ec;
    fs::remove_all(copy.folder, ec);
    return 0;
}
