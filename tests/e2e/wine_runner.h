#pragma once
// The Windows programs under Wine: scripts/windows test names them in the
// environment (POMI_WINDOWS_EXE, POMI_WINDOWS_TEST_BUILD_EXE) and sets the Wine
// prefix; the tests that need one are skipped without it.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/e2e/e2e_harness.h"

namespace pomi::e2e {

// Wine starts a program in several seconds, more on a loaded machine.
inline constexpr auto kWineLimit = std::chrono::seconds(300);

// The Windows program named by the environment variable `variable`; none when it is unset.
inline std::optional<std::filesystem::path> windows_program(const char* variable) {
    const char* exe = std::getenv(variable);
    if (exe == nullptr || *exe == '\0') return std::nullopt;
    return std::filesystem::path(exe);
}

// Copies named pomi.exe in a Korean-named folder, started through scripts/wine-run.
inline Runner wine_runner() {
    return Runner{.emulator = POMI_WINE_RUN, .file_name = "pomi.exe", .folder_name = "포미 부스 "};
}

}  // namespace pomi::e2e
