#pragma once
// pomi.exe under Wine for the Wine end-to-end tests: where the program is
// (scripts/windows test sets POMI_WINDOWS_EXE, POMI_WINDOWS_TEST_BUILD_EXE and the
// Wine prefix), how a copy is laid out and started, and an exit settled with its
// receipt by real clicks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/screen_pointer.h"
#include "tests/e2e/x_screen.h"

namespace pomi::e2e {

// Wine starts a program in several seconds, more on a loaded machine.
inline constexpr auto kWineLimit = std::chrono::seconds(300);

// The Windows program named by the environment variable `variable`
// (POMI_WINDOWS_EXE, or POMI_WINDOWS_TEST_BUILD_EXE for the online test build); none when it is unset.
inline std::optional<std::filesystem::path> windows_exe(const char* variable = "POMI_WINDOWS_EXE") {
    const char* exe = std::getenv(variable);
    if (exe == nullptr || *exe == '\0') return std::nullopt;
    return std::filesystem::path(exe);
}

inline Runner wine_runner() {
    return Runner{.emulator = POMI_WINE_RUN, .file_name = "pomi.exe", .folder_name = "포미 부스 "};
}

// Wine's desktop keeps the size of the screen its server first drew on. A test
// on a screen of another size ends the server before and after, so the programs
// it starts see that screen's size and the ones after it their own again.
inline void restart_wine_server() {
    std::system("export WINEPREFIX=\"${POMI_WINEPREFIX:-${WINEPREFIX:-$HOME/.cache/pomi/wine-test}}\"; "
                "server=\"$(command -v wineserver || echo /usr/lib/wine/wineserver)\"; "
                "\"$server\" -k >/dev/null 2>&1; \"$server\" -w >/dev/null 2>&1");
}

// The status of record `id` in the folder's database ("" when there is none).
inline std::string park_status(const PomiFolder& folder, std::int64_t id) {
    const auto rows = query(folder.database(), "SELECT status FROM parks WHERE id=" + std::to_string(id));
    return rows.empty() ? std::string() : rows[0][0];
}

// Starts the program on `screen_display` with the exit dialog of car 1234 (record 1)
// and clicks the dialog's "출차 + 영수증" button, left of the confirm button. Gives
// the program still running once the record is out or the wait is over; the
// caller reads what was printed, then closes it.
inline Process exit_with_receipt_by_click(PomiFolder& folder, const std::string& screen_display) {
    using namespace std::chrono_literals;
    const Screen screen(screen_display);
    screen.pointer_away();
    Process program = folder.start({.script = "type:1234|key:Enter", .display = screen_display});
    std::filesystem::create_directories(folder.shots());
    std::optional<ButtonRun> confirm;
    wait_until([&] {
        return (confirm = find_dialog_primary_button(screen.capture(folder.shots() / "exit.bmp"))).has_value() ||
               !program.running();
    });
    if (!confirm) {
        if (program.running()) {
            ADD_FAILURE() << "no exit dialog on the screen while the program ran";
        } else {
            ADD_FAILURE() << "the program ended before its exit dialog came on the screen:\n" << program.wait();
        }
        return program;
    }
    // Clicked once the dialog holds still; on a busy machine a click can go by
    // before Wine's window takes it, so one that changed nothing while the
    // dialog is still there is made again.
    for (int attempt = 0; attempt < 3 && park_status(folder, 1) != "out"; ++attempt) {
        confirm = find_dialog_primary_button(screen.capture_settled(folder.shots() / "exit.bmp"));
        if (!confirm) break;
        screen.click(confirm->left - confirm->width * 37 / 100, confirm->mid_y());
        wait_until([&] { return park_status(folder, 1) == "out"; }, 20s);
    }
    return program;
}

}  // namespace pomi::e2e
