/*
 * Tests where exports go and how write_report_file writes them: the folder chosen from the
 * environment, the file name for each kind of report, and the bytes and modes of the file. A write
 * puts the byte-order mark first and replaces any link at the name instead of writing through it.
 * It clears earlier leftover .part files and leaves no file when the folder, the rename or the
 * write fails. EnvVar, ScopedUmask, WithoutPermissionOverride and a file size limit set each
 * condition and put it back afterwards.
 */
#include "records/report_files.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/src/clock.h"
#include "platform/error_text.h"
#include "csv_reader.h"
#include "env_var.h"
#include "tests/support/file_mode.h"
#include "tests/store/store_fixture.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;

TEST(ReportsFolder, ProfileDocumentsOrTheDataFolder) {
    {
        // USERPROFILE wins over HOME. With neither, the folder goes under the data folder.
        EnvVar user("USERPROFILE", "/home/booth");
        EnvVar home("HOME", "/home/other");
        EXPECT_EQ(reports_folder("/opt/pomi/data"), fs::path("/home/booth/Documents/포미주차/장표"));
    }
    {
        EnvVar user("USERPROFILE", nullptr);
        EnvVar home("HOME", "/home/other");
        EXPECT_EQ(reports_folder("/opt/pomi/data"), fs::path("/home/other/Documents/포미주차/장표"));
    }
    {
        EnvVar user("USERPROFILE", nullptr);
        EnvVar home("HOME", nullptr);
        EXPECT_EQ(reports_folder("/opt/pomi/data"), fs::path("/opt/pomi/data/장표"));
    }
}

TEST(ReportFileNames, SearchDayAndPeriod) {
    // The search name stamps the local time as YYYYMMDD_HHMMSS. The true flag adds a suffix to
    // each kind of name.
    const std::int64_t at = *clock::wall_from_local("2026-11-22 09:05:07");
    EXPECT_EQ(search_csv_name(at, false), "기록찾기_20261122_090507.csv");
    EXPECT_EQ(search_csv_name(at, true), "기록찾기_20261122_090507_최근2000건만.csv");
    EXPECT_EQ(day_csv_name("2026-12-11", false), "일마감_2026-12-11.csv");
    EXPECT_EQ(day_csv_name("2026-12-11", true), "일마감_2026-12-11_최근2000건만.csv");
    // Week and month names carry both dates, even when a week spans two years.
    EXPECT_EQ(period_csv_name(ClosingPeriod::Week, "2025-12-29", "2026-01-04"), "주마감_2025-12-29_2026-01-04.csv");
    EXPECT_EQ(period_csv_name(ClosingPeriod::Month, "2026-02-01", "2026-02-28"), "월마감_2026-02-01_2026-02-28.csv");
}

TEST(WriteReportFile, PutsTheByteOrderMarkFirstAndReplacesAnOlderFile) {
    TempDir dir;
    const fs::path folder = dir.path() / "a" / "b" / "장표";
    // The missing a/b folders are created, and the second write replaces the first file.
    auto first = write_report_file(folder, "일마감_2026-12-11.csv", "old\n");
    ASSERT_TRUE(first.has_value()) << first.error().text();
    auto second = write_report_file(folder, "일마감_2026-12-11.csv", "매장,입차\n");
    ASSERT_TRUE(second.has_value()) << second.error().text();
    EXPECT_EQ(*second, folder / "일마감_2026-12-11.csv");
    EXPECT_EQ(file_bytes(*second), "\xEF\xBB\xBF매장,입차\n");
    // One entry alone shows that neither the old file nor a temporary one remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);  // no leftovers
    EXPECT_EQ(report_saved_text(*second), "엑셀 파일로 저장했어요 — " + second->string());
}

// The exported records are the owner's alone whatever the umask, and a link
// placed at an export's name is replaced, never written through.
TEST(WriteReportFile, TheFolderAndFileAreTheOwnersAndNoLinkIsFollowed) {
    // A umask of 0 means the modes checked below come from the writer, not from the umask.
    ScopedUmask umask(0000);
    TempDir dir;
    const fs::path folder = dir.path() / "포미주차" / "장표";
    const fs::path target = folder / "일마감_2026-12-11.csv";
    const fs::path victim = dir.path() / "victim.txt";
    std::ofstream(victim) << "kept";
    // The export is written with nothing, a symbolic link and then a hard link at the name. Each
    // time the victim keeps "kept" and the target is a separate file with mode 0600 and one link.
    // The target is removed before the next round.
    for (const char* link : {"none", "symbolic", "hard"}) {
        if (std::string(link) == "symbolic") fs::create_symlink(victim, target);
        if (std::string(link) == "hard") fs::create_hard_link(victim, target);
        auto written = write_report_file(folder, "일마감_2026-12-11.csv", "매장\n");
        ASSERT_TRUE(written.has_value()) << written.error().text();
        EXPECT_EQ(file_bytes(victim), "kept") << link;
        EXPECT_EQ(file_bytes(target), "\xEF\xBB\xBF매장\n") << link;
        EXPECT_EQ(mode_of(target), 0600) << link;
        EXPECT_EQ(links_of(target), 1u) << link;
        fs::remove(target);
    }
    // The created folder and its created parent are both 0700.
    EXPECT_EQ(mode_of(folder), 0700);
    EXPECT_EQ(mode_of(folder.parent_path()), 0700);
}

// An export killed mid-write leaves its hidden temporary file; the next
// export clears every such leftover and nothing else.
TEST(WriteReportFile, LeftoversOfInterruptedExportsGoAtTheNextExport) {
    TempDir dir;
    const fs::path folder = dir.path() / "장표";
    fs::create_directories(folder);
    // Only hidden names ending in .part are removed. "part" and "메모.part" lack the dot, and
    // ".hidden" lacks the suffix.
    for (const char* leftover : {".기록찾기_20261211_101500.csv.part", ".일마감_2026-12-10.csv.part"})
        std::ofstream(folder / leftover) << "half";
    for (const char* kept : {"part", "메모.part", ".hidden", "일마감_2026-12-09.csv"})
        std::ofstream(folder / kept) << "theirs";

    auto written = write_report_file(folder, "일마감_2026-12-11.csv", "매장\n");
    ASSERT_TRUE(written.has_value()) << written.error().text();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "part", "메모.part", "일마감_2026-12-09.csv",
                                               "일마감_2026-12-11.csv"}));
}

TEST(WriteReportFile, AFolderOrFileThatCannotBeWrittenGivesAnErrorAndNoFile) {
    TempDir dir;
    // A file stands where the folder should be.
    std::ofstream(dir.path() / "blocked") << "x";
    // A file stands in the parent's place, so the folder cannot be made and no folder is left
    // behind.
    auto blocked = write_report_file(dir.path() / "blocked" / "장표", "a.csv", "text\n");
    ASSERT_FALSE(blocked.has_value());
    // The folder and the system's reason are named.
    EXPECT_EQ(blocked.error().text(), "장표 폴더를 못 만들었어요(" + (dir.path() / "blocked" / "장표").string() +
                                   "): 폴더가 있어야 할 자리에 파일이 있어요. 그 파일을 지우거나 옮긴 뒤 다시 "
                                   "해 주세요. (Not a directory)");
    EXPECT_FALSE(fs::exists(dir.path() / "blocked" / "장표"));

    // A folder stands where the file should be: the rename fails.
    const fs::path folder = dir.path() / "장표";
    // A folder at the file's name makes the rename fail. The error kind is NotAFile, its text is
    // in the message, and no temporary file is left.
    fs::create_directories(folder / "a.csv");
    auto taken = write_report_file(folder, "a.csv", "text\n");
    ASSERT_FALSE(taken.has_value());
    EXPECT_TRUE(taken.error().text().starts_with("저장 실패: ")) << taken.error().text();
    // Said as what stands there, not as the system's words alone ("Is a directory").
    EXPECT_EQ(taken.error().kind(), ErrorKind::NotAFile) << taken.error().text();
    EXPECT_NE(taken.error().text().find(platform::error_kind_text(ErrorKind::NotAFile)), std::string::npos);
    EXPECT_TRUE(fs::is_directory(folder / "a.csv"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);  // no temporary file
}

// Root writes into any folder through CAP_DAC_OVERRIDE: while this lives, the
// calling thread does without it (it stays permitted, so it comes back after),
// and a folder's permissions bind for root as for anyone else.
class WithoutPermissionOverride {
public:
    // capget reads the thread's sets, and a copy clears only the effective bit of
    // CAP_DAC_OVERRIDE. dropped_ turns true only when capset succeeds, so the destructor restores
    // only then.
    WithoutPermissionOverride() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct less[2] = {saved_[0], saved_[1]};
        less[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        dropped_ = ::syscall(SYS_capset, &header_, less) == 0;
    }
    ~WithoutPermissionOverride() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    // Version 3 with pid 0 names the calling thread and needs two data structs.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

TEST(WriteReportFile, AFolderWithoutWritePermissionGivesAnErrorAndNoFile) {
    TempDir dir;
    const fs::path locked = dir.path() / "locked";
    fs::create_directories(locked);
    // The owner may read and enter the folder, but not write in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    WithoutPermissionOverride as_any_user;
    // If a probe file can still be made, the test stops here rather than checking a folder that
    // does not refuse the write.
    ASSERT_FALSE(std::ofstream(locked / "probe")) << "the folder's permissions do not bind for this user";
    auto refused = write_report_file(locked, "a.csv", "text\n");
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().text().starts_with("저장 실패: ")) << refused.error().text();
    EXPECT_TRUE(fs::is_empty(locked));
    // Gives the owner write permission on the folder again.
    fs::permissions(locked, fs::perms::owner_all);
}

TEST(WriteReportFile, AWriteThatFailsHalfwayGivesAnErrorAndNoFile) {
    // A file size limit makes the write itself fail, for every user.
    TempDir dir;
    // 64 KiB of text exceeds the 1024-byte limit set below.
    const std::string text(64 * 1024, 'x');
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto written = write_report_file(dir.path(), "big.csv", text);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);

    ASSERT_FALSE(written.has_value());
    EXPECT_TRUE(written.error().text().starts_with("저장 실패: ")) << written.error().text();
    // An empty folder shows that neither a part-written file nor a temporary one is left.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace pomi::test
