#include "platform/process_start.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

// A file that is no program says so in Korean, with the system's words after
// it and never a placeholder of them ("잘못된 %1 EXE 형식").
TEST(ProcessStart, AFileThatIsNoProgramIsNamedSoWithoutInserts) {
    test::TempDir dir;
    const fs::path garbage = dir.path() / "PomiParking-9.9.9.exe";
    std::ofstream(garbage, std::ios::binary) << "\x7f" "garbage, not a program";
    fs::permissions(garbage, fs::perms::owner_all);
    const Status started = start_process(garbage, {"--updated"});
    ASSERT_FALSE(started);
    EXPECT_TRUE(started.error().text().starts_with("이 컴퓨터에서 실행할 수 없는 파일이에요.")) << started.error().text();
    EXPECT_EQ(started.error().text().find('%'), std::string::npos) << started.error().text();
}

}  // namespace
}  // namespace pomi::platform
