// The master's record-size page: retention, period deletion and the wipe,
// each deletion only after a backup that succeeded.
#include <filesystem>
#include <fstream>

#include "admin/record_purge.h"
#include "admin_fixture.h"
#include "tests/store/park_rows.h"

namespace pomi::test {
namespace {

// Four park rows in all. Three are finished stays on consecutive days, and one car entered on the
// middle day and is still parked.
class PurgeTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        // Each day gets one finished stay from 09:00 to 10:00, so a period deletion's count can be
        // read off day by day.
        for (const char* day : {"2026-10-31", "2026-11-01", "2026-11-02"}) {
            ParkRow row;
            row.in_at = std::string(day) + " 09:00:00";
            row.out_at = std::string(day) + " 10:00:00";
            insert_park_row(db(), row);
        }
        // Status "in" with no exit time. The one-day deletion of 11-01 counts only the finished
        // row and leaves this one, so three rows remain.
        ParkRow parked;
        parked.status = "in";
        parked.in_at = "2026-11-01 12:00:00";
        parked.out_at.reset();
        insert_park_row(db(), parked);
    }
    std::int64_t parks() { return count("SELECT count(*) FROM parks"); }
    std::filesystem::path backup_dir() { return dir.path() / "data" / "backup"; }
    // Returns zero when the backup folder does not exist yet, so the count is also right before
    // any backup has run.
    std::size_t backups() {
        std::error_code ec;
        if (!std::filesystem::is_directory(backup_dir(), ec)) return 0;
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(backup_dir()), {}));
    }
    // A file where the backup folder should be: no copy can be written.
    void block_backups() { std::ofstream(backup_dir()) << "not a folder"; }
};

TEST(PurgeWord, ArmsOnlyOnTheExactWord) {
    const struct {
        const char* word;
        bool armed;
    } cases[] = {{"지우기", true}, {"  지우기\u3000", true}, {"지우기!", false}, {"지 우기", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(purge_armed(PurgeForm{"", "", c.word, false}), c.armed) << c.word;
}

TEST(RecordSize, FiguresLine) {
    // An empty oldest date shows as "-". 1572864 bytes is 1.5 × 1048576, so the size reads 1.5MB
    // with one decimal.
    EXPECT_EQ(record_size_line({0, 0, 0, ""}), "파일 0.0MB · 입출차 0건 · 정정 기록 0건 · 가장 오래된 기록 -");
    EXPECT_EQ(record_size_line({1572864, 12, 3, "2026-01-02"}),
              "파일 1.5MB · 입출차 12건 · 정정 기록 3건 · 가장 오래된 기록 2026-01-02");
}

// The deletion is refused with an error toast and no list refresh. Every park row and audit row
// stays, and the typed word is kept so the master can try again once backups work.
TEST_F(PurgeTest, PeriodDeletionWithAFailedBackupDeletesNothing) {
    block_backups();
    const std::int64_t rows = audits();
    PurgeForm form{"1101", "1102", "지우기", true};
    const AdminReply reply = delete_period(master, form, s());
    ASSERT_TRUE(reply.toast.has_value());
    EXPECT_TRUE(reply.toast->error);
    EXPECT_TRUE(reply.toast->text.starts_with("백업을 못 해서 지우지 않았어요: ")) << reply.toast->text;
    EXPECT_FALSE(reply.refresh_lists);
    EXPECT_EQ(parks(), 4);
    EXPECT_EQ(audits(), rows);
    EXPECT_EQ(form.word, "지우기");

    // The wipe also backs up first, so the blocked folder stops it the same way.
    EXPECT_EQ(wipe_test_data(master, form, s()).toast->error, true);
    EXPECT_EQ(parks(), 4);
}

TEST_F(PurgeTest, PeriodDeletionAfterItsBackup) {
    PurgeForm form{"1101", " ", "지우기", false};  // a blank end means one day
    // The toast names the single day, and the audit row records that period with the count of 1.
    AdminReply done = info("2026-11-01 ~ 2026-11-01 기록 1건을 지웠어요(직전 백업 해 둠)");
    done.refresh_lists = true;
    EXPECT_EQ(delete_period(master, form, s()), done);
    EXPECT_EQ(backups(), 1u);
    EXPECT_EQ(form.word, "");
    EXPECT_EQ(parks(), 3);  // the parked car of that day stays
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "마스터", "기록 지움", "", "", "2026-11-01 ~ 2026-11-01 · 1건", ""}));

    // Not armed: nothing at all.
    EXPECT_EQ(delete_period(master, form, s()), AdminReply{});
    EXPECT_EQ(backups(), 1u);

    // The short six-digit form and the full eight-digit form are both read. The span runs from
    // 10-31 to 11-02, the toast counts 3 rows, and the table ends empty.
    form = {"261031", "20261102", "지우기", true};
    done.toast->text = "2026-10-31 ~ 2026-11-02 기록 3건을 지웠어요(직전 백업 해 둠)";
    EXPECT_EQ(delete_period(master, form, s()), done);
    EXPECT_EQ(parks(), 0);
}

// The cases are November 31, month 13, a two-digit end and an empty start. Each gets the same
// format error before any backup is taken.
TEST_F(PurgeTest, UnreadableDatesStopBeforeTheBackup) {
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
             {"1131", ""}, {"1301", "1302"}, {"1101", "11"}, {"", ""}}) {
        PurgeForm form{from, to, "지우기", false};
        EXPECT_EQ(delete_period(master, form, s()), error("날짜 형식: 1101 또는 20261101")) << from << "~" << to;
    }
    EXPECT_EQ(backups(), 0u);
    EXPECT_EQ(parks(), 4);
}

// All four rows go. The audit table keeps only the wipe's own row, which records 4 rows before and
// 0 after.
TEST_F(PurgeTest, WipeLeavesOneAuditRow) {
    PurgeForm form{"", "", "지우기", false};
    AdminReply done = info("기록 4건을 모두 지웠어요(직전 백업 해 둠) — 이제 실제로 쓰면 돼요");
    done.refresh_lists = true;
    EXPECT_EQ(wipe_test_data(master, form, s()), done);
    EXPECT_EQ(parks(), 0);
    EXPECT_EQ(audits(), 1);
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "마스터", "기록 전부 지움", "", "4건", "0건", "시험 끝"}));
    EXPECT_EQ(backups(), 1u);
}

// Two September rows are added. The finished one is older than 30 days and is removed at once,
// while the one still parked is kept, so five of six rows remain.
TEST_F(PurgeTest, RetentionSavedAndAppliedAtOnce) {
    ParkRow old;
    old.in_at = "2026-09-01 09:00:00";
    old.out_at = "2026-09-01 10:00:00";
    insert_park_row(db(), old);
    old.status = "in";
    old.out_at.reset();
    insert_park_row(db(), old);  // parked that long: stays

    AdminReply done = info("보관 30일로 저장 · 지금 1건 정리");
    done.refresh_lists = true;
    EXPECT_EQ(save_retention(master, " 30 ", s()), done);
    EXPECT_EQ(s().setting("keep_days", ""), "30");
    EXPECT_EQ(parks(), 5);

    // 36501 is over the upper bound. When the audit write is refused, the stored value stays at
    // 30, so the setting is saved only together with its audit row.
    EXPECT_EQ(save_retention(master, "36501", s()), error("보관은 36500일(100년)까지예요"));
    refuse_writes("audit");
    EXPECT_EQ(save_retention(master, "31", s()), error("refused"));
    EXPECT_EQ(s().setting("keep_days", ""), "30");
}

}  // namespace
}  // namespace pomi::test
