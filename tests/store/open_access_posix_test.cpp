#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "older_file.h"
#include "platform/error_text.h"
#include "store/file_version.h"
#include "store_fixture.h"
#include "tests/support/within_ceiling.h"

// Opening the store where this account may not write: POSIX only, since the
// account without write access is made by fork and setuid.
namespace pomi::test {
namespace {

namespace fs = std::filesystem;

// Everyone may read and enter the folder, no account but root may write it.
constexpr fs::perms kReadAndEnter = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

// The error of Store::open as one line: the number of its kind, a blank, its text.
std::string error_line(const Result<Store>& opened) {
    if (opened) return "opened";
    return std::to_string(static_cast<int>(opened.error().kind())) + " " + opened.error().text();
}

// Store::open of `data` by an account that may not write what `arrange` made
// read-only: this process when it is not root, else a child as "nobody".
std::string open_error_without_write_access(const fs::path& data) {
    if (::geteuid() != 0) return error_line(Store::open(data));
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        std::string text = "no other account";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            text = error_line(Store::open(data));
        }
        (void)!::write(pipe_ends[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_ends[0]);
    ::waitpid(child, nullptr, 0);
    return text;
}

// A folder or file this account cannot write is said so in Korean (start-up
// then sends the attendant to move the program, not to the backups).
TEST(OpenFailure, AFolderOrFileThatCannotBeWrittenIsSaidSo) {
    const std::string no_permission(platform::error_kind_text(platform::ErrorKind::NoPermission));
    const std::string read_only(platform::error_kind_text(platform::ErrorKind::ReadOnly));
    const struct {
        const char* what;
        std::function<fs::path(const fs::path&)> arrange;  // gives the data folder
        std::string head;
    } cases[] = {
        {"data folder cannot be made",
         [](const fs::path& root) {
             fs::create_directories(root / "program");
             fs::permissions(root / "program", kReadAndEnter);
             return root / "program" / "data";
         },
         "data 폴더를 못 만듦: "},
        {"database cannot be made in the data folder",
         [](const fs::path& root) {
             fs::create_directories(root / "data");
             fs::permissions(root / "data", kReadAndEnter);
             return root / "data";
         },
         "기록 파일 열기 실패: 파일을 만들지 못했어요("},
        {"data folder read-only with the database in it",
         [](const fs::path& root) {
             { auto made = Store::open(root / "data"); }
             // The file stays the other account's to write; its folder does not.
             if (::geteuid() == 0) {
                 for (const auto& entry : fs::directory_iterator(root / "data"))
                     (void)::chown(entry.path().c_str(), 65534, 65534);
             }
             fs::permissions(root / "data", kReadAndEnter);
             return root / "data";
         },
         "기록 파일 준비 실패: "},
        {"database file is read-only",
         [](const fs::path& root) {
             { auto made = Store::open(root / "data"); }
             fs::permissions(root / "data", fs::perms::all);
             fs::permissions(root / "data" / kDatabaseFileName,
                             fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return root / "data";
         },
         "기록 파일 열기 실패: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::permissions(dir.path(), kReadAndEnter | fs::perms::owner_write);
        const fs::path data = c.arrange(dir.path());
        const std::string error = open_error_without_write_access(data);
        fs::permissions(data.parent_path(), fs::perms::owner_all);  // for the clean-up
        if (fs::exists(data)) fs::permissions(data, fs::perms::owner_all);
        if (error == "no other account") GTEST_SKIP() << "no account without write access";
        // The kind, which start-up's advice follows, and the words the attendant reads.
        const std::string kinds[] = {std::to_string(static_cast<int>(ErrorKind::NoPermission)) + " ",
                                     std::to_string(static_cast<int>(ErrorKind::ReadOnly)) + " "};
        EXPECT_TRUE(error.starts_with(kinds[0] + c.head) || error.starts_with(kinds[1] + c.head)) << error;
        EXPECT_TRUE(error.find(no_permission) != std::string::npos || error.find(read_only) != std::string::npos)
            << error;
    }
}

// Whether an account other than this one may reach `path`: every folder above
// it lets others in.
bool others_may_enter(const fs::path& path) {
    for (fs::path p = path; p != p.parent_path(); p = p.parent_path())
        if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none) return false;
    return true;
}

// An older file that cannot be written is not brought forward, and its starts
// leave every backup as it was: the write access is looked at before the copy
// that comes ahead of an upgrade. The folders stay writable here, so a copy
// made first would land and the pruning would take a daily copy each start.
TEST(OpenFailure, AnOlderFileThatCannotBeWrittenLeavesEveryBackupAsItWas) {
    const std::string read_only(platform::error_kind_text(platform::ErrorKind::ReadOnly));
    TempDir dir;
    if (!others_may_enter(dir.path())) GTEST_SKIP() << "the temp folder is closed to other accounts";
    fs::permissions(dir.path(), kReadAndEnter | fs::perms::owner_write);
    const fs::path data = make_file(dir, [](sql::Db& db) { make_version_0(db); });
    make_kept_backups(data);
    for (const fs::path& folder : {data, backup_folder(data), upgrade_backup_folder(data)})
        fs::permissions(folder, fs::perms::all);
    const fs::path file = data / kDatabaseFileName;
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto before = backups_of(data);

    for (int start = 0; start < 4; ++start) {
        const std::string error = open_error_without_write_access(data);
        if (error == "no other account") GTEST_SKIP() << "no account without write access";
        const std::string head = std::to_string(static_cast<int>(ErrorKind::ReadOnly)) + " 기록 파일 열기 실패: ";
        EXPECT_TRUE(error.starts_with(head) && error.find(read_only) != std::string::npos) << error;
    }
    EXPECT_EQ(backups_of(data), before);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    auto db = sql::Db::open_read_only(file);
    ASSERT_TRUE(db.has_value());
    auto version = db->query_int("PRAGMA user_version");
    EXPECT_EQ(version.value_or(std::nullopt).value_or(-1), 0);
}

// A pipe (or a link to one) at the database's name or at one of its side
// files: the start is refused at once, naming it, instead of waiting in open
// for a writer that never comes.
TEST(OpenFailure, APipeAtTheDatabaseOrASideFileIsRefusedAtOnce) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm", "+link"}) {
        SCOPED_TRACE(suffix);
        TempDir dir;
        const fs::path data = dir.path() / "data";
        ASSERT_TRUE(Store::open(data).has_value());  // a file there, closed again
        const fs::path file = data / kDatabaseFileName;
        const bool link = std::string_view(suffix) == "+link";
        fs::path at = file;
        if (!link) at += suffix;
        if (link) {
            fs::rename(file, dir.path() / "kept.db");
            ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
            fs::create_symlink(dir.path() / "pipe", file);
        } else {
            fs::remove(at);
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        }
        const std::optional<std::string> opened =
            answer_within_ceiling<std::string>([&data] { return error_line(Store::open(data)); });
        ASSERT_TRUE(opened.has_value()) << "still opening after " << kAnswerCeiling.count() << " s";
        // A link at the records' name is said as a link, whatever it leads to.
        const ErrorKind kind = link ? ErrorKind::LinkInTheWay : ErrorKind::NotAFile;
        EXPECT_EQ(opened->rfind(std::to_string(static_cast<int>(kind)) + " 기록 파일 열기 실패: ", 0), 0u) << *opened;
        EXPECT_NE(opened->find(at.string()), std::string::npos) << *opened;
    }
}

}  // namespace
}  // namespace pomi::test
