// Files made new under a temporary name and placed whole; folders for the owner alone.
#include "platform/new_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/owner_only_file.h"
#include "platform/utf8_path.h"
#include "tests/support/file_text.h"
#include "tests/support/folder_names.h"
#include "tests/support/temp_dir.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

using testing::names_in;

TEST(NewFile, IsWrittenUnderItsOwnNameAndPlacedWholeForTheOwnerAlone) {
    test::TempDir dir;
    // Both folder levels have non-ASCII names passed through utf8_path, so making private folders
    // is checked on such paths.
    const fs::path folder = dir.path() / utf8_path("포미주차") / utf8_path("장표");
    ASSERT_FALSE(make_private_folders(folder));
    EXPECT_TRUE(is_owner_only(folder));
    EXPECT_TRUE(is_owner_only(folder.parent_path()));
    // Calling it again on folders that already exist reports no error.
    EXPECT_FALSE(make_private_folders(folder));  // there already: fine
    const fs::path target = folder / utf8_path("일마감_2026-12-11.csv");
    std::ofstream(target) << "older";

    Result<NewFile> file = NewFile::create(folder, "일마감_2026-12-11.csv");
    ASSERT_TRUE(file) << file.error().text();
    // path() names the temporary, and its filename must match the temporary pattern for the final
    // name.
    const std::string temporary = path_text(file->path().filename());
    EXPECT_TRUE(is_new_file_temporary(temporary, "일마감_2026-12-11.csv")) << temporary;
    ASSERT_TRUE(file->write("매장,"));
    // Seven bytes: six for the two Hangul syllables plus an embedded NUL that the length
    // constructor keeps. Read back with the first write's seven bytes, that makes 14, so writes
    // append and a NUL ends nothing.
    ASSERT_TRUE(file->write(std::string("입차\0", 7)));
    EXPECT_EQ(testing::read_file(target), "older");  // the old file stands until the new one is whole
    ASSERT_TRUE(file->place(target));
    EXPECT_EQ(testing::read_file(target), std::string("매장,입차\0", 14));
    EXPECT_TRUE(is_owner_only(target));
    // Only the final name is left, so the temporary's name is gone after place.
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"일마감_2026-12-11.csv"});

    // One that is given up leaves nothing.
    {
        // It is never placed, so leaving the block removes its temporary, half-written content and
        // all.
        Result<NewFile> abandoned = NewFile::create(folder, "x.csv");
        ASSERT_TRUE(abandoned);
        ASSERT_TRUE(abandoned->write("half"));
    }
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"일마감_2026-12-11.csv"});

    // A file cannot be made in a folder that is not there, nor a folder under a file.
    EXPECT_FALSE(NewFile::create(dir.path() / "missing", "x.csv"));
    // A regular file where a folder should be makes it fail, so the result tests true.
    EXPECT_TRUE(make_private_folders(target / "below"));
}

// Of the six files only ".update-download.Ab12Cd.part" and ".update-download.x.part" are removed.
// These are the ones with a leading dot, the exact name, a non-empty middle and ".part". The other
// four fail one of those parts.
TEST(NewFile, RemovesLeftoversOfItsNameButNotThoseBeingWritten) {
    test::TempDir dir;
    const fs::path folder = dir.path();
    for (const char* name : {".update-download.Ab12Cd.part", ".update-download.x.part", ".update-download.part",
                             "update-download.Ab12Cd.part", ".other.Ab12Cd.part", ".update-download.Ab12Cd"})
        std::ofstream(folder / name) << "left";
    Result<NewFile> first = NewFile::create(folder, "update-download");
    ASSERT_TRUE(first);
    // The second create sweeps leftovers again but must keep the first's live temporary, though
    // its name has the same form.
    Result<NewFile> second = NewFile::create(folder, "update-download");  // the first is being written
    ASSERT_TRUE(second);
    EXPECT_TRUE(fs::exists(first->path()));
    std::vector<std::string> expected{".other.Ab12Cd.part",
                                      ".update-download.Ab12Cd",
                                      ".update-download.part",
                                      "update-download.Ab12Cd.part",
                                      path_text(first->path().filename()),
                                      path_text(second->path().filename())};
    // names_in is compared with a sorted list, so the names it gives back come in sorted order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(folder), expected);
}

TEST(NewFile, AFileBeingWrittenIsNoLeftoverHoweverItsFolderIsSpelled) {
    test::TempDir dir;
    const fs::path folder = dir.path() / "copies";
    fs::create_directories(folder / "below");
    Result<NewFile> writing = NewFile::create(folder, "a.db");
    ASSERT_TRUE(writing);
    std::ofstream(folder / ".a.db.Left12.part") << "left";
    // The folder is spelled three ways: relative to the working directory, through "below/..", and
    // with a trailing ".". The live temporary must survive each, so the folder is not matched by
    // its raw path text.
    for (const fs::path& spelling : {fs::relative(folder, fs::current_path()), folder / "below" / "..", folder / "."}) {
        remove_leftover_temporaries(spelling, "a.db");
        EXPECT_TRUE(fs::exists(writing->path())) << spelling;
    }
    // The true leftover is removed by the first sweep while the live one stays.
    EXPECT_FALSE(fs::exists(folder / ".a.db.Left12.part"));  // a true leftover went
    // After the sweeps the live temporary can still be placed.
    ASSERT_TRUE(writing->place(folder / "a.db"));
}

TEST(NewFile, TemporaryNamesOfAName) {
    const struct {
        const char* file;
        bool temporary;
    } cases[] = {
        {".a.csv.Xy12Zw.part", true}, {".a.csv..part", false},     {"a.csv.Xy12Zw.part", false},
        {".a.csv.Xy12Zw", false},     {".a.csvX.Xy12Zw.part", false}, {".b.csv.Xy12Zw.part", false},
    };
    // A temporary is a dot, the exact name, a dot, a non-empty middle and ".part". An empty
    // middle, no leading dot, no ".part", extra letters after the name or another name all fail.
    for (const auto& c : cases) EXPECT_EQ(is_new_file_temporary(c.file, "a.csv"), c.temporary) << c.file;
}

}  // namespace
}  // namespace pomi::platform
