/*
 * Runs the program under test as a child process in its own temporary folder, on a private Xvfb
 * display, and reads back what it leaves behind: its output, its screenshots and its database
 * rows. PomiFolder::start builds the child's environment and arguments, sends standard output and
 * error into a numbered file in the folder, and returns a Process that owns the pid. Process::wait
 * polls the child, kills it once the limit has passed and reads that file into an Outcome. Xvfb
 * servers are started on first use, one per screen size, and kept until the test program ends. Bmp
 * reads pixels straight from the file's bytes, and query opens the database read-only.
 */
#include "tests/e2e/e2e_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

extern char** environ;

namespace pomi::e2e {
namespace {

namespace fs = std::filesystem;

// The pointers point into the strings' own buffers, so `texts` must stay alive and unchanged while
// the result is in use. The final nullptr ends the array, as argv and envp require.
std::vector<char*> c_strings(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// The environment of this process without the variables named in `drop`.
std::vector<std::string> environment_without(const std::vector<std::string>& drop) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // An entry without '=' gives npos, so the whole entry counts as its name.
        const std::string name = entry.substr(0, entry.find('='));
        bool dropped = false;
        for (const std::string& d : drop) dropped = dropped || d == name;
        if (!dropped) env.push_back(entry);
    }
    return env;
}

// The code of the last "script: exit <code>" line, if the program printed one.
std::optional<int> printed_exit_code(const std::string& output) {
    static constexpr std::string_view kLine = "script: exit ";
    // Only the last occurrence counts, and only at the start of a line. For example, "a\nscript:
    // exit 3\n" gives 3, while "xscript: exit 3\n" gives nothing.
    const std::size_t at = output.rfind(kLine);
    if (at == std::string::npos || (at > 0 && output[at - 1] != '\n')) return std::nullopt;
    const char* digits = output.c_str() + at + kLine.size();
    char* end = nullptr;
    const long code = std::strtol(digits, &end, 10);
    // The digits must be followed by a line end. "script: exit 12\n" gives 12, but the same text
    // at the very end of the output without '\n' stops at the terminating NUL and gives nothing.
    if (end == digits || (*end != '\n' && *end != '\r')) return std::nullopt;
    return static_cast<int>(code);
}

// Owns one X server child. `display` stays empty if the pipe or the spawn fails, or if the server
// wrote no number.
struct Xvfb {
    pid_t pid = -1;
    std::string display;

    Xvfb(int width, int height) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // With -displayfd, Xvfb picks a free display itself and writes its number and a newline to
        // the write end of the pipe. The child does not need the read end.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // -noreset: by default the server starts afresh whenever its last client
        // leaves (an xdotool or import run before the program is up), which puts
        // the pointer back in the middle and drops any client that connects meanwhile.
        std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                         std::to_string(width) + "x" + std::to_string(height) + "x24",
                                         "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv = c_strings(args);
        // posix_spawnp looks up "Xvfb" on PATH.
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The read blocks until the server writes. The parent closed its own copy of the write end
        // just above, so read returns 0 instead of hanging if the server exits without writing.
        std::string number;
        char c = 0;
        while (pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        ::close(fds[0]);
        // For example, "99\n" becomes ":99".
        if (!number.empty()) display = ":" + number;
    }

    ~Xvfb() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

}  // namespace

const std::string& display() { return sized_display(kScreenWidth, kScreenHeight); }

// The map is a function-local static, so the returned reference stays valid for the rest of the
// program: each unique_ptr keeps its Xvfb at a fixed address while the map grows. A failed start
// is not retried, and each later call for that size reports the failure again.
const std::string& sized_display(int width, int height) {
    // Started once per size and kept for the whole test program.
    static std::map<std::pair<int, int>, std::unique_ptr<Xvfb>> servers;
    // operator[] inserts an empty pointer for a size not seen before.
    std::unique_ptr<Xvfb>& xvfb = servers[{width, height}];
    if (!xvfb) xvfb = std::make_unique<Xvfb>(width, height);
    if (xvfb->display.empty()) ADD_FAILURE() << "Xvfb could not be started";
    return xvfb->display;
}

// The moved-from object gets pid -1, so its destructor kills nothing.
Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      output_(std::move(other.output_)),
      status_(other.status_),
      under_wine_(other.under_wine_) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // Ends this object's own child first (the destructor kills one still running), then takes
        // over the other object's child.
        this->~Process();
        pid_ = std::exchange(other.pid_, -1);
        output_ = std::move(other.output_);
        status_ = other.status_;
        under_wine_ = other.under_wine_;
    }
    return *this;
}

// Once status_ is set, the child has been reaped, so it is not signalled again.
Process::~Process() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

// After waitpid has reaped the child, the status is cached and waitpid is not called on that pid
// again. A default-constructed Process always reports false.
bool Process::running() {
    if (pid_ <= 0 || status_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        return false;
    }
    return true;
}

// Rereads the whole file on each call; a file that cannot be opened gives "".
std::string Process::output_now() const {
    std::ifstream in(output_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The output is checked before liveness, so text printed just before the child exited is still
// found. Polls every 20 ms.
bool Process::wait_for_output(const std::string& text, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const std::string seen = output_now();
        if (seen.find(text) != std::string::npos) return true;
        if (!running() || std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Only sends the signal; use wait() to collect the end.
void Process::close_window() {
    if (running()) ::kill(pid_, SIGTERM);
}

// Polls every 20 ms. On a time-out it kills and reaps the child, and exit_code and signal keep
// their defaults of -1 and 0.
Outcome Process::wait(std::chrono::milliseconds limit) {
    Outcome run;
    const auto until = std::chrono::steady_clock::now() + limit;
    while (running() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (running()) {
        run.timed_out = true;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = status;
    }
    // The exit code is taken only for a normal exit, and the signal only for a death by signal.
    if (status_ && WIFEXITED(*status_) && !run.timed_out) run.exit_code = WEXITSTATUS(*status_);
    if (status_ && WIFSIGNALED(*status_) && !run.timed_out) run.signal = WTERMSIG(*status_);
    std::ifstream in(output_);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Wine's server kills a process that has not gone within about half a
    // second of its last thread's end; on a busy machine the Unix side's own
    // tear-down takes that long. A scripted program printed its exit code
    // before: that is how it ended.
    if (under_wine_ && run.signal == SIGKILL) {
        // For example, output ending in "script: exit 0\n" with SIGKILL becomes exit code 0 and
        // signal 0. The note goes to stderr and into the output, so a failed check shows the
        // substitution.
        if (const std::optional<int> code = printed_exit_code(run.output)) {
            run.exit_code = *code;
            run.signal = 0;
            const std::string note = "[exit code " + std::to_string(*code) +
                                     " as the program printed it; Wine's server then killed what was left of the process]\n";
            std::fputs(note.c_str(), stderr);
            run.output += note;
        }
    }
    return run;
}

std::ostream& operator<<(std::ostream& out, const Outcome& run) {
    if (run.timed_out) out << "[did not end in time; killed]\n";
    if (run.signal != 0) out << "[ended by signal " << run.signal << " (" << ::strsignal(run.signal) << ")]\n";
    return out << run.output;
}

// Delegates with the build's POMI_EXE and a default Runner.
PomiFolder::PomiFolder() : PomiFolder(POMI_EXE) {}

PomiFolder::PomiFolder(const fs::path& program_file, Runner runner) : runner_(std::move(runner)) {
    // The counter keeps folder names unique within this process, and the pid keeps them apart
    // across processes: "pomi-e2e-4242-0", "pomi-e2e-4242-1".
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() /
           (runner_.folder_name + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears a folder left by an earlier process that had the same pid.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "run");
    std::error_code ec;
    // A hard link fails, for example, across file systems; the copy is the fallback.
    fs::create_hard_link(program_file, program(), ec);
    if (ec) fs::copy_file(program_file, program(), fs::copy_options::overwrite_existing);
}

PomiFolder::~PomiFolder() {
    std::error_code ignored;
    // POMI_E2E_SHOTS=<folder> keeps every screenshot (as PNG too) for a look;
    // a failed test keeps its own in failed-shots beside the test program.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const char* keep = std::getenv("POMI_E2E_SHOTS");
    // result() is checked only when a test is running; outside one, screenshots are kept only
    // under POMI_E2E_SHOTS, in a "shots" subfolder.
    const bool failed = info != nullptr && info->result() != nullptr && info->result()->Failed();
    if ((keep != nullptr || failed) && fs::exists(shots())) {
        const fs::path to = (keep != nullptr ? fs::path(keep) : fs::read_symlink("/proc/self/exe", ignored).parent_path() / "failed-shots") /
                            (info != nullptr ? info->name() : "shots");
        if (keep == nullptr) std::fprintf(stderr, "the screenshots of this failed test: %s\n", to.c_str());
        fs::create_directories(to, ignored);
        // The error_code overloads keep the destructor from throwing; save_png still reports its
        // own failures.
        for (const auto& entry : fs::directory_iterator(shots(), ignored)) {
            fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing, ignored);
            save_png(entry.path(), to / entry.path().filename().replace_extension(".png"));
        }
    }
    fs::remove_all(dir_, ignored);
}

Process PomiFolder::start(const Launch& launch) {
    // A variable of the launch's own replaces the one this process has.
    std::vector<std::string> dropped{"POMI_SCRIPT", "DISPLAY", "XDG_RUNTIME_DIR", "WAYLAND_DISPLAY"};
    // Each of the launch's own variables is dropped here and appended last, so it replaces the
    // inherited value or the folder's default.
    for (const auto& [name, value] : launch.env) dropped.push_back(name);
    std::vector<std::string> env = environment_without(dropped);
    if (launch.with_display) env.push_back("DISPLAY=" + (launch.display.empty() ? display() : launch.display));
    if (!launch.script.empty()) env.push_back("POMI_SCRIPT=" + launch.script);
    // A launch that sets XDG_RUNTIME_DIR itself keeps its own; otherwise each folder gets a
    // private one.
    if (!launch.env.contains("XDG_RUNTIME_DIR")) env.push_back("XDG_RUNTIME_DIR=" + (dir_ / "run").string());
    // No session bus: otherwise the video start-up's bus client forks a bus
    // launcher from the already threaded program, which can hang under the
    // sanitizers' allocator.
    env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dir_ / "run" / "no-bus").string());
    // Leaks of the graphics driver are not ours; the program ends without exit-time checks anyway.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    // Software rendering with fewer threads: many copies share the machine in a test run.
    env.push_back("LP_NUM_THREADS=2");
    for (const auto& [name, value] : launch.env) env.push_back(name + "=" + value);

    std::vector<std::string> args = {program().string()};
    // With an emulator set, it becomes argv[0] and the program becomes its first argument.
    // posix_spawn does not search PATH.
    if (!runner_.emulator.empty()) args.insert(args.begin(), runner_.emulator.string());
    args.insert(args.end(), launch.args.begin(), launch.args.end());
    // runs_ gives each start its own file: output-0.txt, output-1.txt, and so on.
    const fs::path output = dir_ / ("output-" + std::to_string(runs_++) + ".txt");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard output is opened first and standard error is duplicated from it, so both go to one
    // file in the order they were written.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The child runs with the folder as its working directory.
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    std::vector<char*> argv = c_strings(args);
    std::vector<char*> envp = c_strings(env);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args.front().c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number rather than setting errno.
    if (rc != 0) {
        ADD_FAILURE() << "could not start " << program() << ": " << std::strerror(rc);
        // A default Process reports not running, so wait() returns at once with exit code -1.
        return Process();
    }
    // Any emulator counts as Wine for the exit-code recovery in wait().
    return Process(pid, output, !runner_.emulator.empty());
}

Outcome PomiFolder::run(const std::string& script, std::chrono::milliseconds limit) {
    Launch launch;
    launch.script = script;
    return start(launch).wait(limit);
}

// Existence is checked before the time, so a file that is already there gives true even with a
// zero limit.
bool PomiFolder::wait_for(const fs::path& file, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::uint32_t Bmp::u32(std::size_t at) const {
    // Little-endian. Reading past the end gives 0. For example, bytes 80 07 00 00 give 1920.
    if (at + 4 > bytes.size()) return 0;
    // The top byte is widened before the shift by 24, so a value of 0x80 or more does not shift
    // into an int's sign bit.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Bmp::u16(std::size_t at) const {
    if (at + 2 > bytes.size()) return 0;
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t Bmp::rgb(int x, int y) const {
    // Each row is padded to a multiple of 4 bytes. A width of 1281 gives 3843 bytes of pixels,
    // padded to 3844.
    const std::size_t row = (3 * static_cast<std::size_t>(width()) + 3) / 4 * 4;
    // Pixels start after a 54-byte header, and rows are stored bottom-up, so y = 0 is the last row
    // in the file.
    const std::size_t at = 54 + (static_cast<std::size_t>(height() - 1 - y)) * row + 3 * static_cast<std::size_t>(x);
    if (at + 3 > bytes.size()) return 0;
    // The file stores blue, green, red; the result is 0xRRGGBB. An offset past the end gives 0.
    return static_cast<std::uint32_t>(bytes[at + 2]) << 16 | bytes[at + 1] << 8 | bytes[at];
}

// A missing file gives no bytes, so width, height and rgb all return 0.
Bmp read_bmp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bmp{std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

void save_png(const fs::path& bmp, const fs::path& png) {
    // Both paths are single-quoted for the shell, and ImageMagick's convert must be on PATH.
    const std::string command = "convert '" + bmp.string() + "' '" + png.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "convert failed for " << bmp;
}

std::vector<std::vector<std::string>> query(const fs::path& database, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    // sqlite3_open_v2 can return a handle even on failure, so it is closed in that case too.
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << database << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return rows;
    }
    // The program may hold the file's lock for a moment (a checkpoint after
    // the day's closing): the read waits for it, as the program's own readers do.
    sqlite3_busy_timeout(db, 30'000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "bad query " << sql << ": " << sqlite3_errmsg(db);
    } else {
        // Each row becomes strings for all its columns. A step other than DONE after the last row
        // means the read stopped early, and that is reported.
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* text = sqlite3_column_text(st, i);
                row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(std::move(row));
        }
        if (step != SQLITE_DONE) ADD_FAILURE() << "query " << sql << " stopped: " << sqlite3_errmsg(db);
    }
    // Finalizing a null statement, left by a failed prepare, does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

}  // namespace pomi::e2e
