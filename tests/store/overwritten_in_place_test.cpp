// A copy made over the open database in place (`cp backup.db data/...`,
// Windows' `copy /y`): the file keeps its identity and its name, only its
// content is another file's. Every later save is refused, none of the
// program's pages goes into the copy (it stays as it was put, not at the save,
// not while a backup reads, not at close), and the log the program wrote is
// set aside under a name the refusal gives, where no start plays it into the copy.
#include <fstream>

#include "platform/utf8_path.h"
#include "store/backup.h"
#include "store/park_query.h"
#include "store_fixture.h"
#include "tests/support/file_text.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOverwriteRefused = "열어 둔 파일이 지워졌거나 옮겨졌거나 다른 파일로 바뀌어서 쓰지 않았어요.";

// Writes `bytes` over `file` in place, as a copy program does: the same
// file, truncated and written again.
void overwrite_in_place(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_TRUE(out) << "could not write over " << file;
}

// The files beside `file` whose names start with its log's name and go on
// (the log set aside).
std::vector<fs::path> logs_set_aside(const fs::path& file) {
    const std::string log = platform::path_text(side_file(file, "-wal").filename());
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = platform::path_text(entry.path().filename());
        if (name.size() > log.size() && name.rfind(log, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

class OverwrittenInPlaceTest : public StoreTest {
protected:
    fs::path file() { return dir.path() / "data" / kDatabaseFileName; }
    // The store row is read once: after the overwrite the file reads as a mix.
    Result<std::int64_t> enter(const std::string& last4) {
        if (!at) at = s().stores(false).front();
        return s().insert_entry(last4, "", *at, "", "2026-11-22 09:00:00");
    }
    std::optional<StoreRow> at;
    // Saves entries, makes a copy, saves more (held in the log only): the
    // copy's bytes, to be put over the file.
    std::string copy_after_entries() {
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(enter(std::to_string(1000 + i)).has_value());
        auto copy = s().backup_now(true);
        EXPECT_TRUE(copy.has_value()) << copy.error().text();
        const std::string bytes = copy ? testing::read_file(platform::utf8_path(*copy)) : std::string();
        EXPECT_FALSE(bytes.empty());
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(enter(std::to_string(2000 + i)).has_value());
        return bytes;
    }
    // After the store closed: the file is what was put, whole; the log is no
    // longer beside it but kept, every byte, under the name the refusal gave.
    void expect_copy_untouched_and_log_kept(const std::string& put, std::uintmax_t log_size,
                                            const std::string& refusal) {
        EXPECT_EQ(testing::read_file(file()), put) << "the program wrote into the copy put in place";
        const fs::path clean = dir.path() / "clean.db";
        fs::copy_file(file(), clean);
        EXPECT_EQ(records_in_sound_copy(clean), 5);
        EXPECT_TRUE(!fs::exists(side_file(file(), "-wal")) || fs::file_size(side_file(file(), "-wal")) == 0)
            << "a log with records is left beside the copy";
        const std::vector<fs::path> kept = logs_set_aside(file());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_GE(fs::file_size(kept.front()), log_size);
        EXPECT_NE(refusal.find(platform::path_text(kept.front())), std::string::npos) << refusal;
        // The next start opens the copy as the records, with nothing of the log in it.
        auto again = Store::open(dir.path() / "data");
        ASSERT_TRUE(again.has_value()) << again.error().text();
        EXPECT_EQ(query_parks(test::store_db(*again), "").size(), 5u);
    }
};

TEST_F(OverwrittenInPlaceTest, EverySaveAfterACopyMadeOverTheOpenFileIsRefused) {
    const std::string put = copy_after_entries();
    const std::uintmax_t log_size = fs::file_size(side_file(file(), "-wal"));
    ASSERT_GT(log_size, 0u);
    overwrite_in_place(file(), put);

    auto entry = enter("3333");
    ASSERT_FALSE(entry.has_value()) << "a save after the overwrite was reported saved";
    const std::string refusal = entry.error().text();
    EXPECT_EQ(refusal.rfind(std::string("입차 저장 실패: ") + kOverwriteRefused, 0), 0u) << refusal;
    EXPECT_FALSE(enter("4444").has_value());
    EXPECT_FALSE(s().close_day("2026-11-22", false).has_value());
    auto copy = s().backup_now(true);
    EXPECT_FALSE(copy.has_value()) << "a backup of the overwritten file: " << copy.value_or("");
    s().checkpoint_log();
    store.reset();
    expect_copy_untouched_and_log_kept(put, log_size, refusal);
}

TEST_F(OverwrittenInPlaceTest, ACopyMadeOverTheFileWhileABackupReadsIsRefusedToBoth) {
    const std::string put = copy_after_entries();
    // A backup's connection in the middle of its read, as VACUUM INTO holds it.
    auto reader = sql::Db::open_existing(file());
    ASSERT_TRUE(reader.has_value()) << reader.error().text();
    ASSERT_TRUE(reader->exec("BEGIN"));
    ASSERT_TRUE(reader->query_int("SELECT count(*) FROM parks"));
    const std::uintmax_t log_size = fs::file_size(side_file(file(), "-wal"));
    overwrite_in_place(file(), put);

    (void)reader->query_int("SELECT sum(id) FROM parks");
    EXPECT_FALSE(reader->still_the_file_opened().has_value()) << "the backup's read would be taken as a copy";
    auto entry = enter("3333");
    ASSERT_FALSE(entry.has_value()) << "a save after the overwrite was reported saved";
    const std::string refusal = entry.error().text();
    EXPECT_NE(refusal.find(kOverwriteRefused), std::string::npos) << refusal;
    auto copy = s().backup_now(false);
    EXPECT_FALSE(copy.has_value()) << "a backup of the overwritten file: " << copy.value_or("");
    (void)reader->exec("COMMIT");
    reader = Result<sql::Db>(refuse("closed"));
    store.reset();
    expect_copy_untouched_and_log_kept(put, log_size, refusal);
}

}  // namespace
}  // namespace pomi::test
