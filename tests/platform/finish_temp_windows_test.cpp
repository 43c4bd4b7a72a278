// The last step of a staged file on Windows, when the flush itself fails.
#include "platform/finish_temp_windows.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/utf8_path.h"
#include "platform/wide_text.h"
#include "tests/support/folder_names.h"
#include "tests/support/temp_dir.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

// A handle without write access cannot be flushed (ERROR_ACCESS_DENIED), and
// it shares nothing: the file can be deleted only once it is closed.
TEST(FinishTemp, AFailedFlushClosesTheFileAndThenDeletesIt) {
    test::TempDir dir;
    const fs::path folder = dir.path() / utf8_path("프로그램");
    fs::create_directories(folder);
    const fs::path temp = folder / ".pomi.exe.1234-0-99.part";
    std::ofstream(temp, std::ios::binary) << "new version";
    UniqueHandle file(CreateFileW(temp.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.valid()) << last_windows_error();

    const Status done = finish_temp(file, temp);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), windows_error_text(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(file.valid());
    EXPECT_TRUE(testing::names_in(folder).empty());
}

}  // namespace
}  // namespace pomi::platform
