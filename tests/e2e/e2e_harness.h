#pragma once
// The end-to-end harness: the real program under a private Xvfb, in a
// temporary copy of its folder, driven by POMI_SCRIPT.
//
//   PomiFolder folder;                          // temp folder holding a copy of the program
//   Outcome run = folder.run("type:1234|shot:home|quit");
//   EXPECT_EQ(run.exit_code, 0);
//   Bmp shot = read_bmp(folder.shots() / "home.bmp");
//   auto rows = query(folder.database(), "SELECT name FROM stores ORDER BY id");
//
// Set POMI_E2E_SHOTS to a folder to keep every screenshot there, also as PNG.
//
// Each test program starts one Xvfb (1920 × 1080, no window manager, so the
// maximised window fills the screen) on a free display. Every folder has its
// own XDG_RUNTIME_DIR, so tests running side by side never share the
// single-instance lock; copies started from one folder do share it.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/wait_until.h"

namespace pomi::e2e {

// The display of the private Xvfb, started on first use (":N").
const std::string& display();
inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;
// The display of a private Xvfb of another size, started on first use.
const std::string& sized_display(int width, int height);

struct Outcome {
    int exit_code = -1;     // -1 when it did not end in time (it is then killed) or a signal ended it
    bool timed_out = false;
    int signal = 0;         // the signal that ended it, if one did
    std::string output;     // standard output and error
};
// How it ended (a time-out or a signal), then what it printed: for a failed check's message.
std::ostream& operator<<(std::ostream& out, const Outcome& run);

struct Launch {
    std::string script;                    // POMI_SCRIPT; empty: unset
    std::vector<std::string> args;         // e.g. {"--updated"}
    bool with_display = true;              // false: DISPLAY unset (warning boxes go to stderr)
    std::string display;                   // empty: display(); else e.g. sized_display(1280, 720)
    std::map<std::string, std::string> env;  // more variables, each replacing one of this process or the folder's own
};

class Process {
public:
    Process() = default;
    // `under_wine`: a Windows program started by scripts/wine-run.
    Process(pid_t pid, std::filesystem::path output, bool under_wine = false)
        : pid_(pid), output_(std::move(output)), under_wine_(under_wine) {}
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    ~Process();  // kills a process still running

    // Waits for the end, at most `limit` (a safety limit for a stuck copy,
    // generous for a loaded machine); kills it after that.
    Outcome wait(std::chrono::milliseconds limit = std::chrono::seconds(180));
    bool running();
    // What it printed on its standard output and error so far.
    std::string output_now() const;
    // Waits (at most `limit`) until its standard output or error holds `text`.
    bool wait_for_output(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(180));
    // Asks it to close its window, as the window manager would (SIGTERM becomes SDL_QUIT).
    void close_window();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::filesystem::path output_;
    std::optional<int> status_;
    bool under_wine_ = false;
};

// How a copy of the program is laid out and started: the Linux program
// directly, or the Windows program under Wine (scripts/wine-run).
struct Runner {
    std::filesystem::path emulator;        // empty: the program itself
    std::string file_name = "pomi";        // the program's name in the folder
    std::string folder_name = "pomi-e2e-"; // the start of the folder's name
};

class PomiFolder {
public:
    PomiFolder();   // a fresh temporary folder with a copy of the program
    // The same with a copy of another build of it (the online test build).
    explicit PomiFolder(const std::filesystem::path& program_file, Runner runner = {});
    ~PomiFolder();  // removes it
    PomiFolder(const PomiFolder&) = delete;
    PomiFolder& operator=(const PomiFolder&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    std::filesystem::path program() const { return dir_ / runner_.file_name; }
    std::filesystem::path data() const { return dir_ / "data"; }
    std::filesystem::path database() const { return data() / "pomi-parking.db"; }
    std::filesystem::path shots() const { return dir_ / "shots"; }

    Process start(const Launch& launch);
    Outcome run(const std::string& script, std::chrono::milliseconds limit = std::chrono::seconds(180));

    // Waits until `file` exists (true) or the time is up (false).
    bool wait_for(const std::filesystem::path& file, std::chrono::milliseconds limit = std::chrono::seconds(180));

private:
    std::filesystem::path dir_;
    Runner runner_;
    int runs_ = 0;
};

// A BMP file as the test-script mode writes it.
struct Bmp {
    std::vector<std::uint8_t> bytes;
    std::uint32_t u32(std::size_t at) const;
    std::uint16_t u16(std::size_t at) const;
    int width() const { return static_cast<int>(u32(18)); }
    int height() const { return static_cast<int>(u32(22)); }
    // The pixel at (x, y) counted from the top left, as red, green, blue.
    std::uint32_t rgb(int x, int y) const;
};
Bmp read_bmp(const std::filesystem::path& file);
// Writes a PNG beside a BMP (ImageMagick), for looking at a screenshot.
void save_png(const std::filesystem::path& bmp, const std::filesystem::path& png);

// Rows of a query on a database file, each column as text ("" for NULL).
std::vector<std::vector<std::string>> query(const std::filesystem::path& database, const std::string& sql);

using testing::wait_until;  // tests/support/wait_until.h

}  // namespace pomi::e2e
