#include "platform/file_identity.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

// The identity follows the file, not its name: a file moved to the name is
// another file there, and a missing name has none.
TEST(FileIdentity, TellsTheFileAtAPathFromAnotherOneMovedThere) {
    test::TempDir dir;
    const fs::path first = dir.path() / "기록.db";
    const fs::path second = dir.path() / "other.db";
    std::ofstream(first) << "a";
    std::ofstream(second) << "b";

    const std::optional<FileIdentity> before = file_identity(first);
    ASSERT_TRUE(before);
    EXPECT_EQ(file_identity(first), before);
    EXPECT_NE(file_identity(second), before);

    fs::rename(first, dir.path() / "moved.db");
    EXPECT_FALSE(file_identity(first));
    EXPECT_EQ(file_identity(dir.path() / "moved.db"), before);

    fs::rename(second, first);
    ASSERT_TRUE(file_identity(first));
    EXPECT_NE(file_identity(first), before);
}

}  // namespace
}  // namespace pomi::platform
