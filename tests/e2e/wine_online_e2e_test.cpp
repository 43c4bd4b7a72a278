// The online services of the Windows program under Wine and Xvfb (run by
// scripts/windows test, which sets POMI_WINDOWS_TEST_BUILD_EXE and the Wine
// prefix; skipped otherwise). The online test build asks the online tests'
// local HTTPS server by the name "localhost" and trusts only the CA file it is
// given: Windows' own TLS (Schannel) checks the server's certificate against it.
// The master logs in through the login card; a server whose certificate comes
// from another authority is refused. The self-update replaces the running
// pomi.exe, whose copy in a Korean-named folder is moved aside to old.exe, and
// starts the new version with "--updated"; a new version that does not start
// puts the running one back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/login_card.h"
#include "tests/e2e/processes.h"
#include "tests/e2e/update_server.h"
#include "tests/e2e/wine_program.h"
#include "tests/e2e/x_screen.h"
#include "tests/online/online_fixture.h"
#include "tests/support/file_text.h"

namespace pomi::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testing::read_file;

// A file of this machine as a Windows program under Wine names it (drive Z: is "/").
std::string wine_path(const fs::path& file) { return "Z:" + file.string(); }

// The test build's environment for `server`, named "localhost" (Schannel
// matches no IP address of a certificate), trusting the test authority's file.
std::map<std::string, std::string> wine_online_environment(const test::TestServer& server,
                                                           const test::TestKeys& keys) {
    std::map<std::string, std::string> env = test::test_build_environment(server, keys);
    const std::string origin = server.origin();
    env["POMI_TEST_ORIGIN"] = "https://localhost" + origin.substr(origin.rfind(':'));
    env["POMI_TEST_CA"] = wine_path(test::TestPki::get().pem("ca"));
    return env;
}

// Every name in the folder, for a failure's message.
std::string listing(const fs::path& folder) {
    std::string seen;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        seen += it->path().string() + "\n";
    return seen;
}

// Files besides pomi.exe at the top of the program's folder (a staged copy left behind, old.exe).
std::vector<std::string> files_beside_program(const PomiFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "pomi.exe" && !name.starts_with("output-")) names.push_back(name);
    }
    return names;
}

class WineOnlineE2E : public ::testing::Test {
protected:
    void SetUp() override {
        exe_ = windows_exe("POMI_WINDOWS_TEST_BUILD_EXE");
        if (!exe_) GTEST_SKIP() << "POMI_WINDOWS_TEST_BUILD_EXE is not set (scripts/windows test sets it)";
    }
    std::optional<fs::path> exe_;
};

TEST_F(WineOnlineE2E, TheMasterLogsInOnlyToAServerCertifiedByTheTrustedAuthority) {
    struct Case {
        const char* certificate;
        bool trusted;
    };
    for (const Case c : {Case{"server", true}, Case{"other-server", false}}) {
        SCOPED_TRACE(c.certificate);
        test::TestKeys keys;
        test::TestServer server(c.certificate);
        server.serve_logins(keys.ticket);

        PomiFolder folder(*exe_, wine_runner());
        // Wine keeps the window at its first size, 1600 × 900: the whole of it is on this screen.
        const Screen screen(display());
        screen.pointer_away();
        const std::string shot = std::string("after-login-") + c.certificate;
        // The script waits for the master's session where the server is trusted, else
        // for the failure's toast; the shot is kept for a look.
        const std::string awaited = c.trusted ? "waitfor:master" : "waitfor:toast";
        Launch launch{.script = "tab:admin|" + awaited + "|wait:10|shot:" + shot + "|quit",
                      .env = wine_online_environment(server, keys)};
        Process program = folder.start(launch);
        fs::create_directories(folder.shots());
        const fs::path card = folder.shots() / ("card-" + shot + ".bmp");
        // Answered: a request at the trusted server, or the program done after the failure's toast.
        const auto answered = [&] { return !program.running() || server.hits("/api/master/login") > 0; };
        EXPECT_TRUE(log_in_until_answered(screen, card, "master", "any-password", answered, 150s, /*focus=*/true))
            << "no login card on the screen";

        const Outcome run = program.wait(kWineLimit);
        ASSERT_FALSE(run.timed_out) << run.output;
        ASSERT_EQ(run.exit_code, 0) << run;
        const auto logins =
            query(folder.database(), "SELECT who FROM audit WHERE what='마스터 로그인(서버 확인)'");
        if (c.trusted) {
            EXPECT_EQ(server.hits("/api/master/login"), 1) << run.output;  // what the script saw, when no login came
            EXPECT_EQ(logins, (std::vector<std::vector<std::string>>{{"마스터"}}));
            // Logged in, the administration screen shows its pages instead of the card.
            EXPECT_FALSE(find_login_button(read_bmp(folder.shots() / (shot + ".bmp"))));
        } else {
            // The handshake fails before any request is sent.
            EXPECT_EQ(server.hits("/api/master/login"), 0);
            EXPECT_TRUE(logins.empty());
            EXPECT_TRUE(find_login_button(read_bmp(folder.shots() / (shot + ".bmp"))));
        }
    }
}

// The version text of a copy of the program changed from 0.2.0 to 0.3.0, as a
// new build would carry it: every place the running version is compared or
// written reads the new one.
std::string with_version_030(std::string program) {
    const std::string from("\0" "0.2.0\0", 7), to("\0" "0.3.0\0", 7);
    int changed = 0;
    for (std::size_t at = program.find(from); at != std::string::npos; at = program.find(from, at + to.size())) {
        program.replace(at, from.size(), to);
        ++changed;
    }
    return changed > 0 ? program : std::string();
}

TEST_F(WineOnlineE2E, UpdateReplacesTheRunningPomiExeAndStartsTheNewVersion) {
    const std::string new_version = with_version_030(read_file(*exe_));
    ASSERT_FALSE(new_version.empty()) << "no version text in the program";
    UpdateServer online(new_version);
    PomiFolder folder(*exe_, wine_runner());
    const std::string before = read_file(folder.program());

    Launch launch{.script = update_script("login:lotus|adminpage:update|shot:updated|quit"),
                  .env = wine_online_environment(online.server, online.keys)};
    Process old = folder.start(launch);

    // The new program, started by the old one under Wine, is not our child: it
    // is known by its arguments, the program in this folder and "--updated",
    // and looked for also after the old one ended (Wine may show it only then).
    const std::string folder_name = folder.path().filename().string();
    const auto is_updated = [&](const std::vector<std::string>& args) {
        return args.size() >= 2 && args[0].find(folder_name) != std::string::npos && args[0].ends_with("pomi.exe") &&
               args[1] == "--updated";
    };
    std::optional<Found> updated;
    // It starts at the end of the old one's whole script (login, check,
    // download, install): under Wine on a loaded machine that alone may take
    // longer than one step's limit.
    const auto until = std::chrono::steady_clock::now() + 3 * kWineLimit;
    while (!updated && std::chrono::steady_clock::now() < until) {
        updated = find_process(is_updated, old.pid());
        if (!updated) std::this_thread::sleep_for(20ms);
    }
    const Outcome first = old.wait(kWineLimit);
    ASSERT_TRUE(updated) << "no new program was started; exit " << first.exit_code << ", lists " << online.lists()
                         << ", downloads " << online.downloads() << "\n"
                         << first.output << listing(folder.path());
    EXPECT_EQ(first.exit_code, 0) << first;

    // The new one waits for the old one's lock, then runs the same script: the
    // shot comes from it alone, since the old one closed after applying.
    EXPECT_TRUE(folder.wait_for(folder.shots() / "updated.bmp", kWineLimit))
        << "the new program did not run its script";
    ASSERT_TRUE(ends_within(updated->pid, kWineLimit)) << "the new program did not end";

    EXPECT_EQ(read_file(folder.program()), new_version);
    EXPECT_NE(read_file(folder.program()), before);
    // Its start removed old.exe, and, being 0.3.0 itself, the download of 0.3.0.
    EXPECT_EQ(files_beside_program(folder), std::vector<std::string>{}) << listing(folder.path());
    EXPECT_FALSE(fs::exists(folder.data() / "update" / "PomiParking-0.3.0.exe"));
    EXPECT_EQ(online.downloads(), 1);
    EXPECT_EQ(online.lists(), 2);
    EXPECT_TRUE(has_stamped_backup(folder.data())) << "no backup before the update";
    EXPECT_EQ(update_audit_rows(folder.database()), kOneUpdateRow);
}

TEST_F(WineOnlineE2E, ANewVersionThatDoesNotStartPutsTheRunningOneBack) {
    // Signed and verified like any offer, but not a Windows program.
    UpdateServer online("포미 주차 시험: 이 파일은 실행 파일이 아니에요\r\n");
    PomiFolder folder(*exe_, wine_runner());
    const std::string before = read_file(folder.program());

    Launch launch{.script = update_script("shot:not-started|quit"),
                  .env = wine_online_environment(online.server, online.keys)};
    const Outcome run = folder.start(launch).wait(kWineLimit);
    ASSERT_FALSE(run.timed_out) << run.output;
    // Applying failed, so the old program ran its script to the end.
    EXPECT_EQ(run.exit_code, 0) << run;
    EXPECT_EQ(online.downloads(), 1);
    EXPECT_TRUE(fs::exists(folder.data() / "update" / "PomiParking-0.3.0.exe")) << listing(folder.path());
    EXPECT_TRUE(has_stamped_backup(folder.data())) << "applying was not tried";
    EXPECT_EQ(read_file(folder.program()), before);
    EXPECT_EQ(files_beside_program(folder), std::vector<std::string>{}) << listing(folder.path());
    EXPECT_TRUE(update_audit_rows(folder.database()).empty());
    EXPECT_TRUE(fs::exists(folder.shots() / "not-started.bmp"));
}

}  // namespace
}  // namespace pomi::e2e
