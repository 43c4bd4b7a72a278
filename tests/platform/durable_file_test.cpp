// Files replaced whole, in folders with Korean names, and random bytes.
#include "platform/durable_file.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

#include "platform/random_bytes.h"
#include "platform/utf8_path.h"
#include "tests/support/file_text.h"
#include "tests/support/folder_names.h"
#include "tests/support/temp_dir.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

using testing::names_in;
using testing::read_file;

TEST(Utf8Path, KoreanNamesGoToTheSystemAndBackUnchanged) {
    test::TempDir dir;
    // Each part goes through utf8_path, so the system receives the Korean names intact.
    const fs::path folder = dir.path() / utf8_path("포미 주차") / utf8_path("장표");
    fs::create_directories(folder);
    std::ofstream(folder / utf8_path("일마감_2024-03-01.csv")) << "x";
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"일마감_2024-03-01.csv"});
    EXPECT_EQ(path_text(folder.parent_path().filename()), "포미 주차");
    // The separator inside a single utf8_path string is kept as written.
    EXPECT_EQ(path_text(utf8_path("데이터/백업")), "데이터/백업");
}

TEST(DurableFile, ReplacesWholeAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    const fs::path folder = dir.path() / utf8_path("업데이트");
    fs::create_directories(folder);
    const fs::path target = folder / "PomiParking-0.3.0.exe";

    ASSERT_TRUE(write_file_replacing(target, "first"));
    // The length 18 keeps the embedded zero byte and what follows it, which a plain string literal
    // would cut off.
    ASSERT_TRUE(write_file_replacing(target, std::string("second\0with a zero", 18)));
    EXPECT_EQ(read_file(target), std::string("second\0with a zero", 18));
    // Only the target remains, so no temporary file is left after either replacement.
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"PomiParking-0.3.0.exe"});

    // A missing parent folder makes the write fail, and the folder is not created.
    const Status nowhere = write_file_replacing(dir.path() / "missing" / "file", "x");
    EXPECT_FALSE(nowhere);
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));

    std::ofstream(folder / "other") << "other";
    ASSERT_TRUE(move_replacing(folder / "other", target));
    EXPECT_EQ(read_file(target), "other");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"PomiParking-0.3.0.exe"});
    // The source was moved by the call above, so a second move fails.
    EXPECT_FALSE(move_replacing(folder / "other", target));  // gone now
}

TEST(DurableFile, StagesACopyBesideTheProgram) {
    test::TempDir dir;
    const fs::path source = dir.path() / "download.exe";
    std::ofstream(source, std::ios::binary) << "new version";
    const fs::path folder = dir.path() / utf8_path("프로그램");
    fs::create_directories(folder);
    // What a staging cut off by the program's end left is cleared by the next.
    std::ofstream(folder / ".download.exe.1234-0-99.part") << "half";

    // Copies at most 100 bytes of source into folder and returns the staged path. The leftover
    // .part file is cleared as part of staging.
    const Result<std::optional<fs::path>> staged = stage_executable(source, folder, 100);
    ASSERT_TRUE(staged && *staged) << (staged ? "not a plain file" : staged.error().text());
    EXPECT_EQ((*staged)->parent_path(), folder);
    EXPECT_EQ(read_file(**staged), "new version");
    EXPECT_TRUE(fs::exists(source));
    EXPECT_FALSE(stage_executable(dir.path() / "none.exe", folder, 100));
    // The one name is the staged copy: the old .part file is gone and the failed staging left
    // nothing.
    EXPECT_EQ(names_in(folder).size(), 1u);
    // A folder at the name is no plain file (not a refusal of access).
    fs::create_directory(dir.path() / "folder.exe");
    const Result<std::optional<fs::path>> of_folder = stage_executable(dir.path() / "folder.exe", folder, 100);
    ASSERT_TRUE(of_folder.has_value()) << of_folder.error().text();
    // A folder at the source name gives success with no path, not an error.
    EXPECT_FALSE(*of_folder);
    EXPECT_EQ(names_in(folder).size(), 1u);

    // Never more than asked for: a file that grew is copied only that far.
    const Result<std::optional<fs::path>> cut = stage_executable(source, folder, 3);
    ASSERT_TRUE(cut && *cut);
    // With a limit of 3, only "new" of "new version" is copied.
    EXPECT_EQ(read_file(**cut), "new");
}

TEST(RandomBytes, FillsEveryByteAndNeverRepeats) {
    std::array<unsigned char, 64> a{};
    std::array<unsigned char, 64> b{};
    ASSERT_TRUE(random_bytes(a));
    ASSERT_TRUE(random_bytes(b));
    // Two 64-byte fills must differ, and a fill must not stay all zero.
    EXPECT_NE(a, b);
    EXPECT_NE(a, (std::array<unsigned char, 64>{}));
    // An empty span succeeds.
    EXPECT_TRUE(random_bytes(std::span<unsigned char>()));
}

}  // namespace
}  // namespace pomi::platform
