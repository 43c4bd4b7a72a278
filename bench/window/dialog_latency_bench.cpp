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
// The dialogs, in `main`'s table: those the home keypad's Enter opens (new
// entry, exit, pick a car), and those a click opens, the place found on a
// screenshot: the hand-over list (the keypad's reminder), the closing
// confirmation, a record's detail (a row of today's search) and, in that
// detail, the confirmation of an exit undone, which asks for its reason.
//
// A dialog with fewer runs timed than asked (a place to click not found, a
// dialog that did not come) fails its lines and the benchmark's exit status.
//
// Usage: bench_window_dialogs [runs]    (default 10 a dialog)
//   TZ: the program's time zone and the seeded times', Asia/Seoul when unset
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

std::string local_text(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The local midnight that starts the day of `t`.
std::time_t day_start(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Today's search is made as its program starts, a few seconds after the
// seed: near midnight the seed waits for the new day, so that the day it
// writes is the day the search asks for.
void wait_out_midnight() {
    constexpr std::time_t kMargin = 120;
    const std::time_t now = std::time(nullptr);
    const std::time_t next_day = day_start(now + 86'400);
    if (next_day - now > kMargin) return;
    std::fprintf(stderr, "dialog benchmark: waiting %lld s for the day to turn\n", static_cast<long long>(next_day - now + 1));
    std::this_thread::sleep_for(std::chrono::seconds(next_day - now + 1));
}

// One car 4821 parked (its exit dialog), two cars 1234 (the pick list), one
// car handed over to the security office at the closing of two days ago (the
// hand-over list) and one car 7777 that came and left today (its record's
// detail in today's search, and there its exit's undoing), the earliest of
// today's entries so that it is the search's last row. Today's cars are
// spread over the last 50 minutes, or over the part of the day gone by when
// less: at 00:00:00 they share one second, and the order of their saving
// keeps 7777 last.
bool seed(const fs::path& data) {
    pomi::Result<pomi::Store> store = pomi::Store::open(data);
    if (!store) return false;
    const pomi::StoreRow first = store->stores(false).at(0);
    const std::time_t now = std::time(nullptr);
    const std::string two_days_ago = local_text(now - 48 * 3600);
    const std::time_t spread = std::min<std::time_t>(50 * 60, now - day_start(now));
    const auto ago = [&](int fifths) { return local_text(now - spread * fifths / 5); };
    if (!store->insert_entry("9090", "", first, "", two_days_ago) ||
        !store->close_day(two_days_ago.substr(0, 10), true))
        return false;
    const pomi::Result<std::int64_t> left = store->insert_entry("7777", "", first, "", ago(5));
    const std::optional<pomi::Park> car = left ? store->park_by_id(*left) : std::nullopt;
    if (!car) return false;
    const pomi::ExitRequest exit{.amount = std::nullopt, .out_at = ago(1), .discounts = {},
                                 .full_reason = "", .reason = "", .store = first, .out_manual = false};
    return store->settle_exit(*car, exit, "출차") && store->insert_entry("1234", "", first, "", ago(4)) &&
           store->insert_entry("1234", "", first, "", ago(3)) && store->insert_entry("4821", "", first, "", ago(2));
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

using Point = std::pair<int, int>;
using Finder = std::optional<Point> (*)(const Picture&);

bool strong(unsigned c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return std::max({r, g, b}) - std::min({r, g, b}) >= 60;
}

// The middle of the first run (top down, or bottom up) of one colour between
// `least` and `most` pixels long whose left end lies in [from, to) and that
// `fits`, `down` pixels below its top.
std::optional<Point> run_of(const Picture& p, int from, int to, int least, int most, bool top_down, int down,
                            bool (*fits)(unsigned)) {
    for (int row = 0; row < p.height; ++row) {
        const int y = top_down ? row : p.height - 1 - row;
        for (int x = std::max(0, from); x < std::min(to, p.width);) {
            const unsigned c = p.pixel(x, y);
            int end = x;
            while (end < p.width && p.pixel(end, y) == c) ++end;
            if (fits(c) && end - x >= least && end - x <= most) return Point((x + end) / 2, top_down ? y + down : y - down);
            x = end;
        }
    }
    return std::nullopt;
}

// On the closing screen, the day row's one primary button, "영업 마감" (170
// wide): the topmost run of a strong colour left of the keypad panel.
std::optional<Point> closing_button(const Picture& p) { return run_of(p, 0, p.width - 460, 150, 200, true, 12, strong); }

// The keypad panel's reminder of the cars waiting for the security office: the
// lowest run across the panel's width (its fill).
std::optional<Point> handover_reminder(const Picture& p) {
    return run_of(p, p.width - 440, p.width, 330, 430, false, 20, [](unsigned) { return true; });
}

// The window's panels (src/app/panels.h): the keypad panel along the right
// edge, the top bar along the top; the screen lies in the central panel, left
// of the keypad and under the top bar.
constexpr int kKeypadPanelWidth = 440;
constexpr int kTopBarHeight = 64;

// In today's search, the lowest striped row of the results: the car that left
// (the earliest entry, listed last), a stripe 40 high unlike the background,
// across the results table, which fills the central panel but for its margins
// (772 of the panel's 840 pixels at 1280 × 720): a run wider than half the
// panel that ends inside it (the top bar's runs cross the whole window).
std::optional<Point> found_record(const Picture& p) {
    const int central = p.width - kKeypadPanelWidth;
    const unsigned background = p.pixel(5, p.height - 5);
    for (int y = p.height - 1; y >= kTopBarHeight + 30; --y) {
        for (int x = 30; x < central;) {
            const unsigned c = p.pixel(x, y);
            int end = x;
            while (end < p.width && p.pixel(end, y) == c) ++end;
            if (c != background && end <= central && end - x > central / 2 && p.pixel((x + end) / 2, y - 30) == c)
                return Point(x + 170, y - 15);
            x = end;
        }
    }
    return std::nullopt;
}

// In the detail of a record that left, its "출차 취소" button: the second
// button right of the row's primary one ("영수증 다시 인쇄", the lowest run of
// a strong colour left of the keypad panel), looked for 5 pixels above the
// buttons' lower edge, below their text.
std::optional<Point> undo_exit_button(const Picture& p) {
    const std::optional<Point> primary = run_of(p, 0, p.width - 460, 100, 200, false, 0, strong);
    if (!primary) return std::nullopt;
    const int y = primary->second - 5;
    int x = primary->first;
    while (x < p.width && strong(p.pixel(x, y))) ++x;
    const unsigned dialog = p.pixel(x + 3, y);
    for (int buttons = 0; x < p.width - 460;) {
        const unsigned c = p.pixel(x, y);
        int end = x;
        while (end < p.width && p.pixel(end, y) == c) ++end;
        if (c != dialog && end - x >= 50 && ++buttons == 2) return Point((x + end) / 2, y - 15);
        x = end;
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
    launch.env = {"POMI_SCRIPT=" + script, std::string("TZ=") + std::getenv("TZ")};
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
    const std::size_t asked = static_cast<std::size_t>(runs);
    bench::runs_line((std::string(what) + ": median").c_str(), ms, asked, 0.5, "ms", kGoalMillis);
    bench::runs_line((std::string(what) + ": worst").c_str(), ms, asked, 1.0, "ms", kGoalMillis);
    std::string each;
    for (const double m : ms) {
        each += ' ';
        each += std::to_string(static_cast<long long>(m));
    }
    std::printf("  runs (ms):%s\n", each.c_str());
}

// One dialog of the table: the program (screen) it is opened in, the digits
// typed on the home keypad before Enter, or else the place clicked, found on
// the screen (after `first`, a click that opens the dialog it lies in).
struct Case {
    const char* name;
    const char* screen;
    std::string digits;
    Finder target = nullptr;
    Finder first = nullptr;
};

struct Screen {
    const char* name;
    const char* script;
};

// Today's search first, started as soon as the cars are seeded.
constexpr Screen kScreens[] = {
    {"search", "theme:B|search|wait:5"},
    {"home", "theme:B|wait:5"},
    {"closing", "theme:B|tab:close|wait:5"},
};

// The runs of one case, each closed with Escape: milliseconds from the Enter
// or the button's release to the dialog on screen. Empty when a place to click
// was not found (the screen is kept in the folder then).
std::vector<double> measure(const Program& p, const Case& c, int runs, const fs::path& folder) {
    std::vector<double> ms;
    std::optional<Point> target, first;
    const auto find = [&](Finder finder, const char* what) -> std::optional<Point> {
        const fs::path shot = folder / (std::string(c.screen) + "-" + what + ".ppm");
        const std::optional<Picture> picture = capture(shot);
        std::optional<Point> at = picture ? finder(*picture) : std::nullopt;
        if (at) {
            fs::remove(shot);
            std::fprintf(stderr, "dialog benchmark: %s: clicks at %d, %d\n", c.name, at->first, at->second);
        } else std::fprintf(stderr, "dialog benchmark: %s: nothing to click found; the screen is %s\n", c.name, shot.c_str());
        return at;
    };
    const auto press_at = [&](const Point& at) {
        xdotool("mousemove " + std::to_string(at.first) + " " + std::to_string(at.second));
        std::this_thread::sleep_for(700ms);  // the control under the pointer settles
        xdotool("mousedown 1");
        std::this_thread::sleep_for(100ms);
    };
    for (int run = 0; run < runs; ++run) {
        if (c.first) {
            if (!first && !(first = find(c.first, "first"))) return {};
            const std::size_t seen = dialogs_shown(p.errors).size();
            press_at(*first);
            xdotool("mouseup 1");
            if (!wait_for_dialog(p.errors, seen)) continue;
            std::this_thread::sleep_for(400ms);
        }
        if (c.target && !target && !(target = find(c.target, "target"))) return {};
        if (c.target) press_at(*target);
        else {
            xdotool("key --delay 30 BackSpace BackSpace BackSpace BackSpace " + c.digits);
            std::this_thread::sleep_for(300ms);
        }
        const std::size_t seen = dialogs_shown(p.errors).size();
        const long long input = mono_ms();
        xdotool(c.target ? "mouseup 1" : "key Return");
        if (const std::optional<long long> shown = wait_for_dialog(p.errors, seen)) ms.push_back(*shown - input);
        std::this_thread::sleep_for(400ms);
        xdotool("key Escape");
        if (c.target) xdotool("mousemove 1 1");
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
    // The seeded times are the program's local times: both run in the time
    // zone of TZ, Asia/Seoul when it is not set.
    if (const char* zone = std::getenv("TZ"); zone == nullptr || *zone == '\0') setenv("TZ", "Asia/Seoul", 1);
    tzset();
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 10;
    const bench::ProgramCopy copy = bench::copy_program(POMI_EXE, "pomi-dialog-bench", "pomi");
    {
        Program first = start(copy, "quit", "first", false);
        waitpid(first.pid, nullptr, 0);
    }
    wait_out_midnight();
    if (!seed(copy.folder / "data")) {
        std::fprintf(stderr, "dialog benchmark: could not seed the database\n");
        return 1;
    }
    const std::vector<Case> cases = {
        {"new entry (Enter)", "home", "5 6 1 0"},
        {"exit (Enter)", "home", "4 8 2 1"},
        {"pick a car (Enter)", "home", "1 2 3 4"},
        {"hand-over list (click on the reminder)", "home", "", handover_reminder},
        {"closing confirmation (click on 영업 마감)", "closing", "", closing_button},
        {"record detail (click on a search result)", "search", "", found_record},
        {"exit undone: reason (click on 출차 취소)", "search", "", undo_exit_button, found_record},
    };
    std::vector<std::vector<double>> figures(cases.size());

    for (const Screen& screen : kScreens) {
        xdotool("mousemove 1 1");  // with no window manager the keys go to the window under the pointer
        Program program = start(copy, screen.script, screen.name);
        xdotool("mousemove 200 300");
        for (std::size_t i = 0; i < cases.size(); ++i) {
            if (std::string_view(cases[i].screen) != screen.name) continue;
            figures[i] = measure(program, cases[i], runs, copy.folder);
        }
        stop(program);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) report(cases[i].name, figures[i], runs);
    // A line that failed keeps the folder: its screens and the program's log.
    std::error_code ec;
    if (bench::exit_status() == 0) fs::remove_all(copy.folder, ec);
    return bench::exit_status();
}
