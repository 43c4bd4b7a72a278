// Start-up decisions: the update flag, the lock retries, the data and shots folders, the texts.
#include "app/startup.h"
#include "platform/error_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "store/backup.h"
#include "store/file_version.h"
#include "store/store.h"
#include "tests/support/temp_dir.h"

namespace pomi {
namespace {

TEST(Startup, TheUpdateFlagCountsOnlyAsAnExactArgumentAnywhere) {
    struct Case {
        std::vector<std::string> args;
        bool updated;
    };
    const std::vector<Case> cases = {
        {{"pomi"}, false},
        {{"pomi", "--updated"}, true},
        {{"pomi", "x", "--updated", "y"}, true},
        {{"--updated"}, true},  // the program path counts as an argument too
        {{"pomi", "--Updated"}, false},
        {{"pomi", "--updated=1"}, false},
        {{"pomi", " --updated"}, false},
        {{"pomi", "\xff--updated"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(has_updated_flag(c.args), c.updated) << c.args.back();
    }
}

TEST(Startup, AStartWaitsForAnEndingCopyAsLongAsItTakesAndAnUpdatedOneForAnotherUpTo40MoreTimes) {
    struct Case {
        bool updated;
        int free_at;     // the attempt that gets the lock (0: never)
        int error_at;    // the attempt that cannot make a lock file (0: never)
        int ending_for;  // the copy being replaced is ending during this many pauses
        Result<bool> held;
        int attempts;
        int pauses;
    };
    const Result<bool> error = refuse("잠금 파일 없음");
    for (const Case& c : {Case{false, 0, 0, 0, false, 1, 0}, Case{false, 1, 0, 0, true, 1, 0},
                          Case{false, 2, 0, 0, false, 1, 0}, Case{true, 0, 0, 0, false, 41, 40},
                          Case{true, 3, 0, 0, true, 3, 2}, Case{true, 41, 0, 0, true, 41, 40},
                          // An error is no other copy: no waiting, the error itself comes back.
                          Case{false, 0, 1, 0, error, 1, 0}, Case{true, 0, 1, 0, error, 1, 0},
                          Case{true, 0, 4, 0, error, 4, 3},
                          // A copy still ending is waited for past the 40, however slow it is...
                          Case{true, 500, 0, 499, true, 500, 499},
                          // ...and then a copy that runs on gets its 40 more.
                          Case{true, 0, 0, 300, false, 341, 340}, Case{true, 340, 0, 300, true, 340, 339},
                          // A lock it has let go of is used once it has ended.
                          Case{true, 1, 0, 5, true, 1, 5}, Case{true, 3, 0, 7, true, 3, 7},
                          // A start by hand waits for an ending copy without trying
                          // the lock (the new copy's to take), then tries it once.
                          Case{false, 0, 0, 100, false, 1, 100}, Case{false, 1, 0, 100, true, 1, 100},
                          Case{false, 0, 1, 100, error, 1, 100},
                          Case{true, 0, 3, 100, error, 3, 2}}) {
        int attempts = 0;
        std::vector<std::chrono::milliseconds> pauses;
        const Result<bool> held = acquire_with_retry(
            c.updated,
            [&]() -> Result<bool> {
                ++attempts;
                if (attempts == c.error_at) return refuse("잠금 파일 없음");
                return attempts == c.free_at;
            },
            [&] { return static_cast<int>(pauses.size()) < c.ending_for; },
            [&](std::chrono::milliseconds ms) { pauses.push_back(ms); });
        const std::string seen = std::to_string(c.updated) + " " + std::to_string(c.free_at) + " " +
                                 std::to_string(c.error_at) + " " + std::to_string(c.ending_for);
        ASSERT_EQ(held.has_value(), c.held.has_value()) << seen;
        if (held)
            EXPECT_EQ(*held, *c.held) << seen;
        else
            EXPECT_EQ(held.error().text(), c.held.error().text()) << seen;
        EXPECT_EQ(attempts, c.attempts) << seen;
        EXPECT_EQ(static_cast<int>(pauses.size()), c.pauses) << seen;
        for (auto ms : pauses) EXPECT_EQ(ms.count(), 500);
    }
}

// The ending copy keeps its mark until the new copy holds the lock, or the
// limit has passed.
TEST(Startup, AnEndingCopyWaitsForItsSuccessorsLockAtMostTheLimit) {
    struct Case {
        int holds_after;  // the check that finds the lock held (0: never)
        int pauses;
    };
    for (const Case& c : {Case{1, 0}, Case{4, 3}, Case{0, 20}}) {
        int checks = 0;
        std::vector<std::chrono::milliseconds> pauses;
        wait_for_successor([&] { return ++checks == c.holds_after; },
                           [&](std::chrono::milliseconds ms) { pauses.push_back(ms); }, std::chrono::seconds(2));
        EXPECT_EQ(static_cast<int>(pauses.size()), c.pauses) << c.holds_after;
        for (auto ms : pauses) EXPECT_EQ(ms.count(), 100);
    }
}

TEST(Startup, DataAndShotsFoldersSitBesideTheExecutable) {
    EXPECT_EQ(data_folder_beside(std::filesystem::path("/opt/pomi/pomi")), "/opt/pomi/data");
    EXPECT_EQ(data_folder_beside(std::nullopt), "data");
    EXPECT_EQ(data_folder_beside(std::filesystem::path("pomi")), "data");  // no parent folder
    EXPECT_EQ(shots_folder_of("/opt/pomi/data"), "/opt/pomi/shots");
    EXPECT_EQ(shots_folder_of("data"), "shots");
}

TEST(Startup, TheStoreFailureNamesTheBackupFolderOnlyWhereTheFileMayBeDamaged) {
    using platform::described_error;
    const std::string backups = "\n\n/opt/pomi/data/backup 에 매일 사본이 있어요.";
    const std::string move = std::string("\n\n") + kUnwritableFolderAdvice + " (/opt/pomi/data)";
    const struct {
        Error error;
        std::string after;  // what follows the error in the box
    } cases[] = {
        {described_error(ErrorKind::Damaged, "database disk image is malformed").wrapped("기록 파일 준비 실패: "), backups},
        {described_error(ErrorKind::DiskError, "disk I/O error").wrapped("기록 파일 준비 실패: "), backups},
        {Error(ErrorKind::Other, "disk I/O error"), backups},
        // A sound file this account cannot write: move the program, not the backups.
        {described_error(ErrorKind::NoPermission, "Permission denied").wrapped("data 폴더를 못 만듦: "), move},
        {described_error(ErrorKind::ReadOnly, "attempt to write a readonly database").wrapped("기록 파일 준비 실패: "),
         move},
        // A sound file held, refused or on a full disk: the text itself says what to do.
        {described_error(ErrorKind::DiskFull, "database or disk is full").wrapped("기록 파일 준비 실패: "), ""},
        {Error(ErrorKind::InUse, kFileInUseText), ""},
        {Error(ErrorKind::ForeignFile, kForeignFileText), ""},
        {Error(ErrorKind::NewerFile, newer_file_text(7)), ""},
        // A link at a side file's name, a path too long: the file is sound, the text says what to do.
        {described_error(ErrorKind::LinkInTheWay, "unable to open database file").wrapped("기록 파일 열기 실패: "), ""},
        {described_error(ErrorKind::NameTooLong, "path of 620 bytes, at most 511").wrapped("기록 파일 열기 실패: "), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store_open_failure_text(c.error, "/opt/pomi/data"), "기록 파일을 열지 못했어요.\n" + c.error.text() + c.after);
    EXPECT_EQ(window_failure_text("Couldn't open X11 display"),
              "화면을 띄우지 못했어요(그래픽 드라이버 확인).\nCouldn't open X11 display");
}

TEST(Startup, TheAdviceFollowsTheKindOfTheErrorNotItsWords) {
    const std::string in_use_words = kFileInUseText;
    const std::string full_words = std::string(platform::error_kind_text(ErrorKind::DiskFull));
    const struct {
        Error error;
        StoreOpenAdvice advice;
    } cases[] = {
        // The words of a sound refusal or a full disk, on an error of another kind.
        {Error(ErrorKind::Damaged, in_use_words), StoreOpenAdvice::Backups},
        {Error(ErrorKind::Other, "복사 실패(" + full_words + ")"), StoreOpenAdvice::Backups},
        {Error(ErrorKind::ReadOnly, full_words), StoreOpenAdvice::MoveFolder},
        // Any words at all on the kinds that decide.
        {Error(ErrorKind::InUse, "다르게 쓴 문장"), StoreOpenAdvice::None},
        {Error(ErrorKind::NewerFile, "다르게 쓴 문장"), StoreOpenAdvice::None},
        {Error(ErrorKind::NoPermission, "다르게 쓴 문장"), StoreOpenAdvice::MoveFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.text());
        EXPECT_EQ(store_open_advice(c.error.kind()), c.advice);
        const std::string box = store_open_failure_text(c.error, "/opt/pomi/data");
        EXPECT_EQ(box.find("에 매일 사본이 있어요.") != std::string::npos, c.advice == StoreOpenAdvice::Backups);
        EXPECT_EQ(box.find(kUnwritableFolderAdvice) != std::string::npos, c.advice == StoreOpenAdvice::MoveFolder);
    }
}

// A lock file or data folder this account cannot make sends the attendant to
// move the program's folder; any other reason stands alone.
TEST(Startup, ALockOrDataFolderThatCannotBeMadeGetsTheMoveAdviceByItsKind) {
    const std::string no_lock = "한 번만 켜지게 하는 잠금 파일을 만들지 못했어요.\n/opt/pomi/data/pomi-parking.lock: ";
    const struct {
        Error error;
        bool move_advice;
    } cases[] = {
        {platform::described_error(ErrorKind::NoPermission, "").wrapped("data 폴더를 못 만듦: "), true},
        {platform::described_error(ErrorKind::ReadOnly, "").wrapped(no_lock), true},
        {platform::described_error(ErrorKind::NotAFile, "").wrapped(no_lock), false},
        {platform::described_error(ErrorKind::LinkInTheWay, "").wrapped(no_lock), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.text());
        const std::string box = lock_failure_text(c.error, "/opt/pomi/data");
        EXPECT_EQ(box.rfind(c.error.text(), 0), 0u) << box;
        EXPECT_EQ(box.find(std::string(kUnwritableFolderAdvice) + " (/opt/pomi/data)") != std::string::npos,
                  c.move_advice)
            << box;
    }
}

// Each fault planted where it happens, in a real data folder: the error's
// kind survives from the system call up to the box, which names the backups
// only where the records' file itself may be damaged.
TEST(Startup, EachFaultPlantedInTheDataFolderGetsTheAdviceOfItsKind) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<void(const fs::path& data)> plant;
        ErrorKind kind;
        StoreOpenAdvice advice;
    } cases[] = {
        {"a link at the records' name",
         [](const fs::path& data) { fs::create_symlink(data / "elsewhere.db", data / kDatabaseFileName); },
         ErrorKind::LinkInTheWay, StoreOpenAdvice::None},
        {"a link at the records' log",
         [](const fs::path& data) {
             fs::create_symlink(data / "elsewhere", data / (std::string(kDatabaseFileName) + "-wal"));
         },
         ErrorKind::LinkInTheWay, StoreOpenAdvice::None},
        {"a folder at the records' name",
         [](const fs::path& data) { fs::create_directory(data / kDatabaseFileName); }, ErrorKind::NotAFile,
         StoreOpenAdvice::None},
        {"a log with records beside no file",
         [](const fs::path& data) { std::ofstream(data / (std::string(kDatabaseFileName) + "-wal")) << "frames"; },
         ErrorKind::ForeignFile, StoreOpenAdvice::None},
        {"a copy put back beside another file's log",
         [](const fs::path& data) {
             { ASSERT_TRUE(Store::open(data).has_value()); }
             auto copy = run_backup(data, "", true);
             ASSERT_TRUE(copy.has_value()) << copy.error().text();
             fs::copy_file(copy->written.front(), data / kDatabaseFileName, fs::copy_options::overwrite_existing);
             std::ofstream(data / (std::string(kDatabaseFileName) + "-wal")) << "frames";
         },
         ErrorKind::ForeignFile, StoreOpenAdvice::None},
        {"a file at the data folder's name",
         [](const fs::path& data) {
             fs::remove(data);
             std::ofstream(data, std::ios::binary) << "x";
         },
         ErrorKind::NotAFolder, StoreOpenAdvice::None},
        {"a damaged file",
         [](const fs::path& data) {
             std::ofstream(data / kDatabaseFileName, std::ios::binary) << std::string(4096, 'x');
         },
         ErrorKind::Damaged, StoreOpenAdvice::Backups},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const fs::path data = dir.path() / "data";
        fs::create_directories(data);
        c.plant(data);
        const Result<Store> opened = Store::open(data);
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().kind(), c.kind) << opened.error().text();
        EXPECT_EQ(store_open_advice(opened.error().kind()), c.advice);
        const std::string box = store_open_failure_text(opened.error(), data);
        EXPECT_EQ(box.find("매일 사본") != std::string::npos, c.advice == StoreOpenAdvice::Backups) << box;
        EXPECT_EQ(box.find("disk I/O error"), std::string::npos) << box;
    }
}

}  // namespace
}  // namespace pomi
