// The self-update of the real program: the online test build asks a local
// HTTPS server (test authority, verification on) for the update list,
// downloads and verifies the signed new version (a copy of the test build
// itself), and its test script applies it. The new program starts with
// "--updated", waits for the lock, takes it over and runs; the backup and the
// audit row of the update are in the database folder.
#include "tests/e2e/e2e_harness.h"

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "online/signature.h"
#include "online/update_check.h"
#include "tests/online/online_fixture.h"
#include "tests/support/file_text.h"

namespace pomi::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testing::read_file;

ino_t inode_of(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The arguments of a running process, NUL-separated in /proc.
std::vector<std::string> arguments_of(const fs::path& proc) {
    std::vector<std::string> args;
    std::istringstream in(read_file(proc / "cmdline"));
    for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
    return args;
}

struct Found {
    pid_t pid = -1;
    std::vector<std::string> args;
};

// A running process started from `program` other than `except`.
std::optional<Found> find_started_from(const fs::path& program, pid_t except) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (pid == except) continue;
        std::vector<std::string> args = arguments_of(entry.path());
        if (!args.empty() && args[0] == program.string()) return Found{pid, std::move(args)};
    }
    return std::nullopt;
}

// The process holding the flock of `file`, from /proc/locks; -1 when none.
pid_t lock_holder(const fs::path& file) {
    const ino_t inode = inode_of(file);
    std::istringstream locks(read_file("/proc/locks"));
    for (std::string line; std::getline(locks, line);) {
        // "1: FLOCK  ADVISORY  WRITE 4711 00:2a:123456 0 EOF"
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, device;
        fields >> number >> kind >> mode >> access >> pid >> device;
        const std::size_t colon = device.rfind(':');
        if (kind == "FLOCK" && colon != std::string::npos && device.substr(colon + 1) == std::to_string(inode))
            return static_cast<pid_t>(std::stol(pid));
    }
    return -1;
}

bool alive(pid_t pid) { return ::kill(pid, 0) == 0 && !read_file("/proc/" + std::to_string(pid) + "/cmdline").empty(); }

// The update list and the new version, signed for the test build's product.
class UpdateServer {
public:
    explicit UpdateServer(std::string bytes) : bytes_(std::move(bytes)) {
        const std::string sha = sha256_hex(bytes_);
        const std::string message = std::string(POMI_PRODUCT_ID) + "\n0.3.0\n" + sha;
        offer_ = nlohmann::json{{"version", "0.3.0"}, {"file", "PomiParking-0.3.0.exe"}, {"sha256", sha},
                                {"sig", test::base64(keys.update.sign(message))}, {"notes", "시험 판"}}
                     .dump();
        // Only the first list offers the new version: the updated program,
        // which runs the same script, then finds itself up to date.
        server.http().Get(std::string(UPDATE_MANIFEST_PATH), [this](const httplib::Request&, httplib::Response& res) {
            if (lists_++ == 0) {
                res.set_content(offer_, "application/json");
            } else {
                res.set_content(R"({"version":"0.2.0","file":"x","sha256":"00","sig":"AA=="})", "application/json");
            }
        });
        server.http().Get("/parking/PomiParking-0.3.0.exe", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(bytes_, "application/octet-stream");
        });
    }

    std::map<std::string, std::string> environment() const { return test::test_build_environment(server, keys); }

    test::TestKeys keys;
    test::TestServer server;

private:
    std::string bytes_;
    std::string offer_;
    std::atomic<int> lists_{0};
};

TEST(UpdateE2E, AppliedUpdateReplacesTheProgramAndTheNewOneTakesOverTheLock) {
    const std::string new_version = read_file(POMI_TEST_BUILD_EXE);
    ASSERT_FALSE(new_version.empty());
    UpdateServer online(new_version);

    PomiFolder folder(POMI_TEST_BUILD_EXE);
    const ino_t before = inode_of(folder.program());
    Launch launch;
    launch.env = online.environment();
    // Applying is tried again until the download has arrived; the first
    // success closes the window, so the rest runs only in the new program.
    // Tries are four real seconds apart (frames run back to back while a script
    // runs, so a count of frames says little on a loaded machine).
    std::string script = "updatecheck";
    for (int i = 0; i < 15; ++i) script += "|pause:4000|applyupdate";
    script += "|shot:updated|quit";
    launch.script = script;
    Process old = folder.start(launch);

    // The new program, started by the old one, is not our child: look for it.
    std::optional<Found> updated;
    const auto until = std::chrono::steady_clock::now() + 240s;
    while (!updated && std::chrono::steady_clock::now() < until) {
        updated = find_started_from(folder.program(), old.pid());
        if (!updated && !old.running()) break;
        if (!updated) std::this_thread::sleep_for(20ms);
    }
    if (!updated) {
        const Outcome first = old.wait();
        std::string seen;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) seen += entry.path().string() + "\n";
        FAIL() << "no new program was started; exit " << first.exit_code << ", hits " << online.server.hits(std::string(UPDATE_MANIFEST_PATH))
               << "/" << online.server.hits("/parking/PomiParking-0.3.0.exe") << "\n" << first.output << seen;
    }
    EXPECT_EQ(updated->args, (std::vector<std::string>{folder.program().string(), "--updated"}));

    const Outcome first = old.wait();
    EXPECT_EQ(first.exit_code, 0) << first.output;

    // With the old program gone, the new one takes the single-instance lock
    // and runs its window.
    const fs::path lock = folder.path() / "run" / "Local-PomiParking2.lock";
    pid_t holder = -1;
    for (auto end = std::chrono::steady_clock::now() + 120s;
         holder != updated->pid && alive(updated->pid) && std::chrono::steady_clock::now() < end;) {
        holder = lock_holder(lock);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(holder, updated->pid) << "the new program did not take the lock";
    EXPECT_TRUE(folder.wait_for(folder.shots() / "updated.bmp", 240s)) << "the new program did not run its script";

    for (auto end = std::chrono::steady_clock::now() + 120s; alive(updated->pid) && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(50ms);
    if (alive(updated->pid)) {
        ::kill(updated->pid, SIGKILL);
        FAIL() << "the new program did not end";
    }

    // The executable was replaced by the download; its start cleared the old copy.
    EXPECT_NE(inode_of(folder.program()), before);
    EXPECT_EQ(read_file(folder.program()), new_version);
    EXPECT_FALSE(fs::exists(folder.path() / "old.exe"));
    EXPECT_TRUE(fs::exists(folder.data() / "update" / "PomiParking-0.3.0.exe"));
    EXPECT_EQ(online.server.hits("/parking/PomiParking-0.3.0.exe"), 1);
    EXPECT_EQ(online.server.hits(std::string(UPDATE_MANIFEST_PATH)), 2);

    // A time-stamped copy of the database, and one audit row for the update.
    bool stamped = false;
    static const std::regex stamped_name(R"(pomi-parking-\d{8}-\d{6}\.db)");
    for (const auto& entry : fs::directory_iterator(folder.data() / "backup"))
        stamped = stamped || std::regex_match(entry.path().filename().string(), stamped_name);
    EXPECT_TRUE(stamped) << "no backup before the update";
    EXPECT_EQ(query(folder.database(), "SELECT who, what, park_id, before, after, reason FROM audit WHERE what='업데이트'"),
              (std::vector<std::vector<std::string>>{{"자동", "업데이트", "", "0.2.0", "0.3.0", ""}}));
}

}  // namespace
}  // namespace pomi::e2e
