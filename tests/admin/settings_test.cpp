// The settings pages: records and backup, printer, locations and reasons,
// and the correction log.
#include <filesystem>

#include "admin/admin_forms.h"
#include "core/src/text.h"
#include "printout/escpos.h"
#include "printout/printer_transport.h"
#include "printout/test_page.h"
#include "admin_fixture.h"
#include "tests/e2e/printer_pty.h"

namespace pomi::test {
namespace {

// Missing keys read as "(none)", which tells an absent setting apart from one saved as empty.
class SettingsTest : public AdminTest {
protected:
    std::string setting(const char* key) { return s().setting(key, "(none)"); }
};

// Surrounding spaces, one plus sign and leading zeros are accepted. Values below 30, minus signs,
// units, exponents and a 20-digit number too large for int64 all get the lower-bound message.
// Readable numbers above 36500, even the int64 maximum, get the upper-bound message.
TEST(KeepDaysText, ReadStrictlyFrom30To36500) {
    const struct {
        const char* typed;
        std::optional<std::int64_t> days;
        const char* error;
    } cases[] = {
        {"30", 30, nullptr},      {" 030 ", 30, nullptr},  {"+45", 45, nullptr},
        {"00045", 45, nullptr},   {"36500", 36500, nullptr},
        {"29", {}, "보관은 30일 이상 숫자로"},   {"-30", {}, "보관은 30일 이상 숫자로"},
        {"0", {}, "보관은 30일 이상 숫자로"},    {"", {}, "보관은 30일 이상 숫자로"},
        {"30일", {}, "보관은 30일 이상 숫자로"}, {"3e1", {}, "보관은 30일 이상 숫자로"},
        {"99999999999999999999", {}, "보관은 30일 이상 숫자로"},
        {"36501", {}, "보관은 36500일(100년)까지예요"},
        {"9223372036854775807", {}, "보관은 36500일(100년)까지예요"},
    };
    for (const auto& c : cases) {
        const Result<std::int64_t> got = keep_days_from_text(c.typed);
        if (c.days) {
            EXPECT_EQ(got.value_or(-1), *c.days) << c.typed;
        } else {
            // A success where an error is expected compares as "", so the expectation fails.
            EXPECT_EQ(got ? "" : got.error().text(), c.error) << c.typed;
        }
    }
}

// Loading overwrites the typed keep_days with the stored default of 365 and shows the baud text
// exactly as stored, "+19200". The log form's typed period is left alone.
TEST_F(SettingsTest, FormsAreFilledFromTheSettingsAtLogin) {
    ASSERT_TRUE(s().set_setting("baud", "+19200"));
    ASSERT_TRUE(s().set_setting("print_ticket", "1 "));
    forms.backup.keep_days = "typed";
    forms.log.from = "1101";
    load_admin_forms(forms, s());
    EXPECT_EQ(forms.backup, (BackupForm{"365", ""}));
    EXPECT_EQ(forms.printer, (PrinterForm{"COM1", "+19200", "", "", false}));
    EXPECT_EQ(forms.store.store_id, s().stores(true).front().id);
    EXPECT_EQ(forms.places.reasons, s().full_reasons());
    EXPECT_EQ(forms.places.locations.size(), s().locations(false).size());
    EXPECT_EQ(forms.log.from, "1101");
}

// keep_days " 030 " is stored as "30" and a blank second folder as "". The form keeps what was
// typed. A value below 30 saves neither field and adds no audit row.
TEST_F(SettingsTest, BackupSettingsSaveWithTheirAuditRow) {
    BackupForm form{" 030 ", "  "};
    EXPECT_EQ(save_backup_settings(master, form, s()), info("저장했어요"));
    EXPECT_EQ(setting("keep_days"), "30");
    EXPECT_EQ(setting("backup_dir2"), "");
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "관리자", "설정 변경", "", "", "보관 30일 · 둘째 백업 ", ""}));
    EXPECT_EQ(form.keep_days, " 030 ");

    const std::int64_t rows = audits();
    form = {"29", "E:\\백업"};
    EXPECT_EQ(save_backup_settings(admin, form, s()), error("보관은 30일 이상 숫자로"));
    EXPECT_EQ(setting("backup_dir2"), "");
    EXPECT_EQ(audits(), rows);

    // The backup is not run here. The reply only asks for it through request_backup.
    AdminReply backup = info("백업하는 중…");
    backup.request_backup = true;
    EXPECT_EQ(backup_on_demand(admin), backup);
}

// The default backup folder is shown as the platform writes it, one separator throughout.
TEST_F(SettingsTest, TheDefaultBackupFolderIsShownWithThePlatformsSeparator) {
    // if constexpr picks the branch at compile time. On the backslash platform the forward slashes
    // are turned into the preferred separator before "backup" is added.
    if constexpr (std::filesystem::path::preferred_separator == '/') {
        EXPECT_EQ(default_backup_line("/srv/pomi/data"), "기본 백업: /srv/pomi/data/backup (하루 한 번 + 마감 때, 최근 30개)");
    } else {
        EXPECT_EQ(default_backup_line("C:/포미/data"), "기본 백업: C:\\포미\\data\\backup (하루 한 번 + 마감 때, 최근 30개)");
    }
}

// The audit write is refused, and none of the seven keys is written, so the settings and their
// audit row are saved together or not at all.
TEST_F(SettingsTest, AFailedSettingsSaveChangesNothing) {
    refuse_writes("audit");
    EXPECT_EQ(save_backup_settings(admin, {"60", "/mnt/usb"}, s()), error("refused"));
    EXPECT_EQ(save_printer_settings(admin, {"COM3", "19200", "가게", "", true}, s()), error("refused"));
    for (const char* key : {"keep_days", "backup_dir2", "port", "baud", "print_ticket", "head", "foot"})
        EXPECT_EQ(setting(key), "(none)") << key;
}

// The trimmed text must be digits with at most one leading plus sign and fit 0 to 4294967295. The
// trimmed text itself is stored, not a normalised number. Any failure leaves "before" in place.
TEST_F(SettingsTest, PrinterSpeedIsReadStrictlyAfterTrimming) {
    const struct {
        const char* typed;
        bool saved;
    } cases[] = {{"9600", true},  {" +9600 ", true}, {"0", true},     {"4294967295", true}, {"", false},
                 {"96 00", false}, {"-1", false},     {"9600bps", false}, {"4294967296", false}, {"++1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(s().set_setting("baud", "before"));
        const AdminReply reply = save_printer_settings(admin, {"COM1", c.typed, "", "", false}, s());
        EXPECT_EQ(reply, c.saved ? info("저장했어요") : error("속도는 숫자로(보통 9600)"));
        EXPECT_EQ(setting("baud"), c.saved ? trim(c.typed) : "before");
    }
}

// Port and head are stored trimmed and the foot exactly as typed. The audit detail joins the
// untrimmed " COM3 " and " +9600" with a space, which gives the runs of spaces in "프린터  COM3
// +9600".
TEST_F(SettingsTest, PrinterSaveStoresTrimmedTextsAndAuditsThemAsTyped) {
    const PrinterForm form{" COM3 ", " +9600", "  포미 상회 ", "  123-45-67890\n\n 전화 02-000 ", true};
    EXPECT_EQ(save_printer_settings(admin, form, s()), info("저장했어요"));
    EXPECT_EQ(setting("port"), "COM3");
    EXPECT_EQ(setting("baud"), "+9600");
    EXPECT_EQ(setting("print_ticket"), "1");
    EXPECT_EQ(setting("head"), "포미 상회");
    EXPECT_EQ(setting("foot"), form.foot);
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "관리자", "설정 변경", "", "", "프린터  COM3   +9600", ""}));
}

// The typed form is printed without being saved. The unreadable speed "abc" falls back to 9600.
TEST_F(SettingsTest, TestPrintRendersTheTypedShopTextsForTheWorker) {
    e2e::PrinterPty printer;
    ASSERT_FALSE(printer.device().empty());
    const PrinterForm form{printer.device(), "abc", "새 상호", "전화 02-000", false};
    const AdminReply reply = test_print(admin, form);
    ASSERT_TRUE(reply.print.has_value());
    EXPECT_FALSE(reply.toast.has_value());
    EXPECT_EQ(reply.print->target, (PrinterTarget{printer.device(), 9600}));  // a speed that is no number
    EXPECT_EQ(reply.print->success, kTestPrintSent);
    EXPECT_EQ(reply.print->failure_prefix, "");
    EXPECT_EQ(setting("head"), "(none)");  // nothing saved

    // The bytes are sent to a pseudo-terminal, read back unchanged and decoded from CP949, and
    // they contain the typed shop name.
    ASSERT_TRUE(send_to_printer(reply.print->target, reply.print->bytes).has_value());
    const std::string got = printer.read(reply.print->bytes.size(), std::chrono::milliseconds(2000));
    EXPECT_EQ(got, reply.print->bytes);
    EXPECT_NE(e2e::from_cp949(got).find("새 상호"), std::string::npos);
}

// Rows with a blank name or blank short name are dropped and the rest trimmed. Duplicate rows are
// both kept, and the form rows keep their typed spaces.
TEST_F(SettingsTest, LocationAndReasonRowsAreSavedCleaned) {
    forms.places.locations = {{" 지하 1층 ", " B1 "}, {"옥상", " "}, {"", "X"}, {"옥상", "옥"}, {"옥상", "옥"}};
    AdminReply done = info("위치를 저장했어요");
    done.refresh_lists = true;
    EXPECT_EQ(save_location_rows(admin, forms.places, s()), done);
    std::vector<std::pair<std::string, std::string>> stored;
    for (const Location& l : s().locations(false)) stored.emplace_back(l.name, l.short_name);
    EXPECT_EQ(stored, (std::vector<std::pair<std::string, std::string>>{{"지하 1층", "B1"}, {"옥상", "옥"}, {"옥상", "옥"}}));
    EXPECT_EQ(forms.places.locations[0].second, " B1 ");  // the rows stay as typed

    // Reasons are trimmed and blank ones dropped. An empty list clears every stored reason.
    forms.places.reasons = {" 단골 ", "  ", "기타"};
    done.toast->text = "사유를 저장했어요";
    EXPECT_EQ(save_reason_rows(admin, forms.places, s()), done);
    EXPECT_EQ(s().full_reasons(), (std::vector<std::string>{"단골", "기타"}));
    forms.places.reasons.clear();
    EXPECT_EQ(save_reason_rows(admin, forms.places, s()), done);
    EXPECT_TRUE(s().full_reasons().empty());

    // A name that cannot be kept whole or is too long saves nothing.
    forms.places.reasons = {"단골", "\U0001F600"};
    EXPECT_EQ(save_reason_rows(admin, forms.places, s()),
              error("사유: U+1F600 글자(이모지 등)는 쓸 수 없어요 — 지우고 다시 적어 주세요"));
    EXPECT_TRUE(s().full_reasons().empty());
    const auto kept = forms.places.locations;
    forms.places.locations = {{std::string(21, 'x'), "X"}};
    EXPECT_EQ(save_location_rows(admin, forms.places, s()), error("위치 이름: 20자까지 쓸 수 있어요(지금 21자)"));
    forms.places.locations = kept;

    // A refused write returns the error, and the three stored locations stay.
    refuse_writes("locations");
    EXPECT_EQ(save_location_rows(admin, forms.places, s()), error("refused"));
    EXPECT_EQ(s().locations(false).size(), 3u);
}

// The time is cut to month, day and clock. Empty fields are left out and the reason gets the "사유"
// prefix. A time that is too short leaves an empty time part. A fee-policy detail gets thousands
// separators and loses its empty discount list.
TEST_F(SettingsTest, CorrectionLogLinesAndTheirCache) {
    const AuditLogRow bare{"2026-11-22 10:00:00", "관리자", "관리자 로그인", "", "", "", ""};
    EXPECT_EQ(log_line(bare), "11-22 10:00:00 · 관리자 · 관리자 로그인");
    EXPECT_EQ(log_line({"2026-11-22 10:00:00", "근무자", "입차 시각 정정", "1234", "", "09:00", "착오"}),
              "11-22 10:00:00 · 근무자 · 입차 시각 정정 · 1234 · 09:00 · 사유 착오");
    EXPECT_EQ(log_line({"12345", "자동", "x", "", "", "", ""}), " · 자동 · x");
    EXPECT_EQ(log_line({"2026-11-22 10:00:00", "관리자", "요금 정책 저장", "", "",
                        "공예관 기본 30분 12000원 · 10분마다 1000원 · 기본 안 깎음 끔 · 할인 []", ""}),
              "11-22 10:00:00 · 관리자 · 요금 정책 저장 · 공예관 기본 30분 12,000원 · 10분마다 1,000원 · 기본 안 깎음 끔");
    EXPECT_EQ(log_count_line(3000), "3000건 (덧붙이기만 되고 지울 수 없어요)");

    // Rows are cached per period and per list number. With both unchanged, the cached single row
    // is returned even after a second audit row. An empty start with today's date as the end
    // counts as the same period. Number 2 reads again, newest first. A start after the end gives
    // no rows.
    s().audit(kWhoAdmin, "첫째", std::nullopt, "", "", "");
    LogPeriod period;  // today to today
    EXPECT_EQ(correction_log_rows(period, s(), 1).size(), 1u);
    s().audit(kWhoAdmin, "둘째", std::nullopt, "", "", "");
    EXPECT_EQ(correction_log_rows(period, s(), 1).size(), 1u);  // same key: the cached rows
    period.from = "";
    period.to = "2026-11-22";  // the same days typed differently
    EXPECT_EQ(correction_log_rows(period, s(), 1).size(), 1u);
    EXPECT_EQ(correction_log_rows(period, s(), 2).front().what, "둘째");  // after a list refresh
    period.from = "1123";
    EXPECT_TRUE(correction_log_rows(period, s(), 2).empty());  // first day after the last
}

}  // namespace
}  // namespace pomi::test
