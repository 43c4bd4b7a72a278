/*
 * Checks create_owner_only_file. It makes an empty file that is_owner_only accepts, keeps an
 * existing file's content, and fails under a missing folder. Its error text then starts with a
 * fixed Korean phrase, has the path in parentheses and the system's reason after them.
 */
#include "platform/owner_only_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

TEST(OwnerOnlyFile, MakesAnEmptyPrivateFileAndLeavesAnExistingOneAlone) {
    test::TempDir dir;
    const fs::path file = dir.path() / "records.db";
    ASSERT_TRUE(create_owner_only_file(file).has_value());
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_TRUE(is_owner_only(file));
    // A file made the ordinary way takes the folder's wider access.
    std::ofstream(dir.path() / "plain.txt") << "x";
    EXPECT_FALSE(is_owner_only(dir.path() / "plain.txt"));
    EXPECT_FALSE(is_owner_only(dir.path() / "missing.txt"));

    // With content written, a second call must succeed and read back "kept", so an existing file
    // is neither truncated nor replaced.
    std::ofstream(file) << "kept";
    ASSERT_TRUE(create_owner_only_file(file).has_value());
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");

    auto missing = create_owner_only_file(dir.path() / "nowhere" / "records.db");
    ASSERT_FALSE(missing.has_value());
    EXPECT_TRUE(missing.error().text().starts_with("파일을 만들지 못했어요(")) << missing.error().text();
    EXPECT_NE(missing.error().text().find("): 파일이나 폴더가 없어요."), std::string::npos) << missing.error().text();
}

}  // namespace
}  // namespace pomi::platform
