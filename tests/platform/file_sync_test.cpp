/*
 * Checks that flush_file_and_folder and flush_folder succeed on a real file and folder, and that a
 * missing path gives a Korean text naming what could not be flushed.
 */
#include "platform/file_sync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "tests/support/temp_dir.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

TEST(FileSync, FlushesRealFilesAndFoldersAndNamesWhatIsMissing) {
    const fs::path dir = test::unique_temp_path("pomi-file-sync-test");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "copy.db") << "data";

    EXPECT_TRUE(flush_file_and_folder(dir / "copy.db").has_value());
    EXPECT_TRUE(flush_folder(dir).has_value());

    auto missing = flush_file_and_folder(dir / "nothing.db");
    ASSERT_FALSE(missing.has_value());
    // rfind with position 0 returns 0 only when the text starts with the prefix, so this checks
    // the opening words while the system's reason may follow.
    EXPECT_EQ(missing.error().text().rfind("파일을 디스크에 쓰지 못했어요(", 0), 0u) << missing.error().text();
    auto no_folder = flush_folder(dir / "nowhere");
    ASSERT_FALSE(no_folder.has_value());
    EXPECT_EQ(no_folder.error().text().rfind("폴더를 디스크에 쓰지 못했어요(", 0), 0u) << no_folder.error().text();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pomi::platform
