// The administration screen drawn frame by frame from a real App with a
// driven clock: buttons are found by their labels and clicked with the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "admin/account_admin.h"
#include "admin/record_purge.h"
#include "core/src/fee.h"
#include "printout/escpos.h"
#include "printout/printer_transport.h"
#include "printout/test_page.h"
#include "tests/support/store_access.h"
#include "ui/settled_controls.h"
#include "tests/admin/admin_frame_fixture.h"
#include "tests/support/statement_trace.h"
#include "tests/e2e/printer_pty.h"

namespace pomi {
namespace {

// Logging in with the initial password leaves both admin and must_change set, and shown_tab
// reports the password page. The login form's password field is emptied once it has been used, so
// the password does not stay in the form.
TEST_F(AdminFrameTest, InitialPasswordLandsOnThePasswordPageAndOffersNoOtherTab) {
    log_in("admin", "lotus");
    EXPECT_TRUE(session().admin);
    EXPECT_TRUE(session().must_change);
    EXPECT_EQ(shown_tab(session()), AdminTab::Password);
    EXPECT_TRUE(shows("바꾸기"));
    EXPECT_EQ(admin().forms.login.password, "");

    // The other tabs are shown greyed and take no click; the lock still works.
    click("매장·요금");
    // The click on the stores tab changes nothing while must_change holds: the page stays on the
    // password tab, and the stores page's add-store button is not drawn.
    EXPECT_EQ(shown_tab(session()), AdminTab::Password);
    EXPECT_FALSE(shows("+ 매장 추가"));

    // Both new-password fields must hold the same text. After the change, must_change drops and
    // the stores page becomes reachable from its tab.
    admin().forms.password.new_password = "tulip1";
    admin().forms.password.new_password_again = "tulip1";
    click("바꾸기");
    EXPECT_FALSE(session().must_change);
    EXPECT_EQ(toast(), "비밀번호를 바꿨어요");
    EXPECT_TRUE(shows("+ 매장 추가"));

    // The lock clears the session, and the next frame draws the login card with its enter button
    // again.
    click("잠그기");
    EXPECT_FALSE(session().admin);
    EXPECT_TRUE(shows("들어가기"));
}

// shows() draws one frame and records each widget's rect in finder_. The enter button is compared
// against the password field, found by its widget id: they share their left edge and their width.
TEST_F(AdminFrameTest, TheLoginButtonIsAsWideAsItsFields) {
    h.app().ui.screen = Screen::Admin;
    ASSERT_TRUE(shows("들어가기"));
    ASSERT_TRUE(finder_.has("login_password"));
    EXPECT_EQ(finder_.rect("들어가기").Min.x, finder_.rect("login_password").Min.x);
    EXPECT_EQ(finder_.rect("들어가기").GetWidth(), finder_.rect("login_password").GetWidth());
}

// A rejected login keeps the typed id, so only the password has to be typed again. The session
// stays locked.
TEST_F(AdminFrameTest, AWrongPasswordEmptiesOnlyThePasswordField) {
    log_in("admin", "nope");
    EXPECT_FALSE(session().admin);
    EXPECT_EQ(toast(), "아이디나 비밀번호가 틀려요");
    EXPECT_EQ(admin().forms.login.id, "admin");
    EXPECT_EQ(admin().forms.login.password, "");
}

// The master login is stubbed to succeed without an initial password and is answered within the
// frame. The administrator's password is changed first, so the later administrator login does not
// land on the password page. The id, with spaces around it and in upper case, still starts the
// master login.
TEST_F(AdminFrameTest, AnAdministratorAfterAMasterSessionNeverSeesTheMasterPages) {
    h.services.master_login = [](const std::string&) { return LoginResult::success(false); };
    h.answer_at_once();
    ASSERT_TRUE(h.app().store.change_password("admin", "tulip1"));
    log_in(" MASTER ", "secret");
    EXPECT_TRUE(session().master);
    EXPECT_EQ(shown_tab(session()), AdminTab::Accounts);
    EXPECT_TRUE(shows("기록 지우기"));
    EXPECT_TRUE(shows("비밀번호 초기화"));  // the accounts page lists "admin"

    // admin_tab still says Accounts from the master session. An administrator, though, gets none
    // of the master pages and is drawn the stores page instead.
    click("잠그기");
    log_in("admin", "tulip1");
    EXPECT_TRUE(session().admin);
    EXPECT_FALSE(session().master);
    EXPECT_EQ(session().admin_tab, AdminTab::Accounts);  // kept across the lock
    for (const char* master_only : {"관리자 계정", "기록 지우기", "비밀번호 초기화", "마스터 비밀번호"})
        EXPECT_FALSE(shows(master_only)) << master_only;
    EXPECT_TRUE(shows("+ 매장 추가"));  // the first page stands in

    // A master command reaching the handler is refused there as well.
    h.app().actions.push_back(Action::AdminCommand{Action::AdminCommand::Op::ResetPassword, 0, "admin"});
    settle();
    EXPECT_EQ(toast(), "마스터만 할 수 있어요");
}

// The master's limit counts from master_since, not from the last input. The pointer moves every
// frame, which keeps admin activity fresh, yet the session still ends once the 30 minutes are
// over.
TEST_F(AdminFrameTest, TheMasterSessionEndsAt1801SecondsUnderConstantActivity) {
    h.services.master_login = [](const std::string&) { return LoginResult::success(false); };
    h.answer_at_once();
    log_in("master", "secret");
    ASSERT_TRUE(session().master);
    const Instant since = *session().master_since;
    float x = 300.0f;
    while (clock::mono_millis() - since < 1'800'000) {
        h.window().mouse_to(ImVec2(x, 400.0f));  // the master keeps working
        // Alternating x between 300 and 320 gives every frame a real pointer move. The 30-second
        // steps are also far below the ten-minute idle lock, so only the master limit can end the
        // session.
        x = x == 300.0f ? 320.0f : 300.0f;
        h.frame();
        ASSERT_TRUE(session().master) << clock::mono_millis() - since;
        h.advance_seconds(30);
    }
    h.window().mouse_to(ImVec2(x, 400.0f));
    // The loop leaves once 1,800 s have passed since master_since. A further 0.999 s still keeps
    // the master, and 0.001 s more ends both master and admin.
    h.advance_seconds(0.999);
    h.frame();
    EXPECT_TRUE(session().master);
    h.advance_seconds(0.001);
    h.frame();
    EXPECT_FALSE(session().master);
    EXPECT_FALSE(session().admin);
    EXPECT_EQ(toast(), "마스터 30분이 지나 잠갔어요");
}

// The policy is a 30-minute base of 2,000, then 2,000 per 30 minutes, with 3 minutes of grace. For
// 64 minutes the stay runs 4 minutes past the 60-minute boundary, more than the grace. So base
// plus two units: 2,000 + 2 × 2,000 = 6,000, which is what the test box shows.
TEST_F(AdminFrameTest, AnEditedPolicyPricesTheNextEntryAfterItsSave) {
    ASSERT_TRUE(h.app().store.change_password("admin", "tulip1"));
    log_in("admin", "tulip1");
    StoreEditor& editor = admin().forms.store;
    ASSERT_TRUE(editor.store_id);
    const std::int64_t id = *editor.store_id;
    editor.policy.base_min = 30;
    editor.policy.base_fee = 2000;
    editor.policy.unit_min = 30;
    editor.policy.unit_fee = 2000;
    editor.policy.grace_min = 3;
    editor.policy.free_min = 0;
    editor.policy.base_always = false;
    editor.test_minutes = "64";
    EXPECT_EQ(test_box_fee(editor), "6,000원");
    // The save writes the policy. The entry below reads the row back by id, so its fee comes from
    // the store and not from the editor.
    click("저장");
    ASSERT_FALSE(h.app().ui.toast->is_error) << toast();

    const std::optional<StoreRow> saved = h.app().store_by_id(id);
    ASSERT_TRUE(saved);
    // The entry and its exit are 64 minutes apart, the same time typed into the test box, so
    // settle_exit must charge the box's 6,000.
    const Result<std::int64_t> ticket = h.app().store.insert_entry("1234", "", *saved, "", "2026-12-11 09:00:00");
    ASSERT_TRUE(ticket);
    const std::optional<Park> car = h.app().store.park_by_id(*ticket);
    ASSERT_TRUE(car);
    const Result<FeeResult> settled = h.app().store.settle_exit(
        *car, ExitRequest{.amount = {}, .out_at = "2026-12-11 10:04:00", .discounts = {}, .full_reason = {},
                          .reason = {}, .store = *saved, .out_manual = false},
        "출차");
    ASSERT_TRUE(settled) << settled.error().text();
    EXPECT_EQ(settled->fee_after, 6000);
}

// unit_min 0 cannot price extra time, so the save is refused with the validator's own text. The
// stored policy stays exactly as it was loaded before the edit.
TEST_F(AdminFrameTest, APolicyThatCannotPriceIsRefusedWithItsText) {
    ASSERT_TRUE(h.app().store.change_password("admin", "tulip1"));
    log_in("admin", "tulip1");
    const std::optional<StoreRow> before = h.app().store_by_id(*admin().forms.store.store_id);
    admin().forms.store.policy.unit_min = 0;
    click("저장");
    EXPECT_EQ(toast(), "추가 단위(분)가 0 이면 단위 요금을 받을 수 없어요");
    EXPECT_EQ(h.app().store_by_id(before->id)->policy, before->policy);
}

// The worker's printer call is the real serial sender. The bytes read from the pseudo terminal can
// then be compared with the ESC/POS render of the test page, built from the form's unsaved head
// and foot.
TEST_F(AdminFrameTest, TheTestPrintReachesThePseudoTerminalThroughTheWorker) {
    e2e::PrinterPty printer;
    ASSERT_FALSE(printer.device().empty());
    h.services.worker.send_to_printer = [](const PrinterTarget& target, const std::string& bytes) {
        return send_to_printer(target, bytes);
    };
    ASSERT_TRUE(h.app().store.change_password("admin", "tulip1"));
    log_in("admin", "tulip1");
    click("프린터");
    PrinterForm& form = admin().forms.printer;
    form.port = printer.device();
    form.baud = "9600";
    form.head = "포미 빌딩";
    form.foot = "감사합니다";
    click("시험 인쇄");
    const Result<std::string> expected = render_escpos(layout_test_page(ShopTexts{"포미 빌딩", "감사합니다"}));
    ASSERT_TRUE(expected);
    EXPECT_EQ(printer.read(expected->size(), std::chrono::milliseconds(2000)), *expected);
    // The test print uses the form's values without saving them: the head setting is still empty.
    EXPECT_EQ(h.app().store.setting("head", ""), "");  // nothing saved
}

// rows counts the audit rows of one kind on the harness's day. active looks only in lists.stores,
// which leaves hidden stores out, unlike lists.all_stores.
TEST_F(AdminFrameTest, HidingAndShowingAStoreChangesTheListsAndWritesItsAuditRows) {
    ASSERT_TRUE(h.app().store.change_password("admin", "tulip1"));
    log_in("admin", "tulip1");
    const auto rows = [this](const std::string& what) {
        int n = 0;
        for (const AuditLogRow& row : h.app().store.audit_log("2026-12-11", "2026-12-11")) n += row.what == what;
        return n;
    };
    const auto active = [this](const std::string& name) {
        for (const StoreRow& row : h.app().lists.stores)
            if (row.policy.name == name) return true;
        return false;
    };

    // A store that exists only in the editor has nothing to hide.
    click("+ 매장 추가");
    EXPECT_FALSE(shows("매장 숨기기"));
    admin().forms.store.policy.name = "새 매장";
    click("저장");
    ASSERT_TRUE(shows("매장 숨기기")) << toast();
    EXPECT_TRUE(shows("새 매장"));
    EXPECT_TRUE(active("새 매장"));
    EXPECT_EQ(rows("매장 숨김"), 0);

    // Hiding acts on the saved store; the unsaved name stays in the editor only.
    admin().forms.store.policy.name = "저장 안 한 이름";
    click("매장 숨기기");
    EXPECT_TRUE(shows("새 매장 (숨김)"));
    EXPECT_FALSE(shows("새 매장"));
    EXPECT_TRUE(shows("다시 보이기"));
    EXPECT_FALSE(active("새 매장"));
    EXPECT_EQ(rows("매장 숨김"), 1);
    EXPECT_EQ(admin().forms.store.policy.name, "저장 안 한 이름");

    // Showing the store again writes its own audit row and leaves the earlier hide row in place.
    // The unsaved name never reaches any list.
    click("다시 보이기");
    EXPECT_TRUE(shows("새 매장"));
    EXPECT_TRUE(shows("매장 숨기기"));
    EXPECT_TRUE(active("새 매장"));
    EXPECT_EQ(rows("매장 다시 보이기"), 1);
    EXPECT_EQ(rows("매장 숨김"), 1);
    EXPECT_FALSE(shows("저장 안 한 이름"));
}

// One entry is placed on an earlier day inside the log's range, so the purge has exactly one row
// to remove.
TEST_F(AdminFrameTest, APeriodDeletionWithAnUnwritableBackupFolderDeletesNothing) {
    h.services.master_login = [](const std::string&) { return LoginResult::success(false); };
    h.answer_at_once();
    StoreRow first = h.app().lists.stores.front();
    ASSERT_TRUE(h.app().store.insert_entry("1234", "", first, "", "2026-12-01 09:00:00"));
    log_in("master", "secret");
    click("기록 지우기");
    ASSERT_TRUE(shows("기간 기록 지우기"));

    // A file where the backup folder should be: no copy can be written there.
    const std::filesystem::path backups = h.data_dir() / "backup";
    // Whatever is at the backup path is removed, and a plain file is written there. The
    // pre-deletion backup then cannot write its copy, and the purge must stop before deleting
    // anything. It also keeps the typed confirm word and writes no deletion audit row.
    std::filesystem::remove_all(backups);
    std::ofstream(backups) << "not a folder";
    admin().forms.purge = PurgeForm{"1201", "1201", "지우기", true};
    click("기간 기록 지우기");
    EXPECT_TRUE(toast().starts_with("백업을 못 해서 지우지 않았어요: ")) << toast();
    EXPECT_TRUE(h.app().ui.toast->is_error);
    EXPECT_EQ(h.app().store.stats().parks, 1);
    EXPECT_EQ(admin().forms.purge.word, "지우기");
    for (const AuditLogRow& row : h.app().store.audit_log("2026-12-01", "2026-12-11")) EXPECT_NE(row.what, "기록 지움");

    // With the folder back, the same click deletes the day after its backup.
    std::filesystem::remove(backups);
    click("기간 기록 지우기");
    EXPECT_EQ(toast(), "2026-12-01 ~ 2026-12-01 기록 1건을 지웠어요(직전 백업 해 둠)");
    EXPECT_EQ(h.app().store.stats().parks, 0);
    EXPECT_EQ(admin().forms.purge.word, "");
    EXPECT_FALSE(std::filesystem::is_empty(backups));
}

// StatementTrace records every statement run on the store's SQLite handle. Three more frames on
// each master page must run none, because the pages draw from data already loaded.
TEST_F(AdminFrameTest, ThePagesReadTheStoreOnlyWhenTheDataChanged) {
    h.services.master_login = [](const std::string&) { return LoginResult::success(false); };
    h.answer_at_once();
    log_in("master", "secret");
    for (const AdminTab tab : {AdminTab::Accounts, AdminTab::Purge}) {
        session().admin_tab = tab;
        h.frames(2);
        const StatementTrace trace(test::sqlite_handle(test::store_db(h.app().store)));
        h.frames(3);
        // Nothing: the data stamp is read by the periodic refresh, not by frames.
        EXPECT_EQ(trace.statements, std::vector<std::string>()) << static_cast<int>(tab);
    }
    session().admin_tab = AdminTab::Accounts;
    ASSERT_TRUE(shows("지우기"));
    const std::size_t rows = finder_.all("지우기").size();
    // One frame after the new account is written, the accounts page draws one more delete button,
    // so the pages do pick up writes made on the program's connection.
    ASSERT_TRUE(h.app().store.add_account("야간"));  // written on the program's connection
    ASSERT_TRUE(shows("지우기"));
    EXPECT_EQ(finder_.all("지우기").size(), rows + 1);
}

// The smallest window the booth runs in.
class SmallAdminFrameTest : public AdminFrameTest {
protected:
    // The window is 1280×720 for the layout tests that follow.
    SmallAdminFrameTest() : AdminFrameTest({.window_size = ImVec2(1280.0f, 720.0f)}) {}
};

TEST_F(SmallAdminFrameTest, ALongAccountNameKeepsItsButtonsInsideThePage) {
    h.services.master_login = [](const std::string&) { return LoginResult::success(false); };
    h.answer_at_once();
    log_in("master", "secret");
    ASSERT_TRUE(shows("지우기"));  // the row of "admin", the only account
    const ImRect short_row = finder_.rect("지우기");

    // Sorted after "admin" and "bob", the longest name an account can have
    // draws last; its buttons stay on its first line, one row's pitch below.
    ASSERT_TRUE(h.app().store.add_account("bob"));
    ASSERT_TRUE(h.app().store.add_account("주차관리사무소야간근무자대리계정임시일호"));
    ASSERT_TRUE(shows("지우기"));
    const std::vector<ImRect> rows = finder_.all("지우기");
    // There is one delete button per account. The third button has the same right edge as the lone
    // row's, and the row tops are evenly spaced, so the long name neither pushes its buttons out
    // nor adds height above them.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FLOAT_EQ(rows[2].Max.x, short_row.Max.x);
    EXPECT_GT(rows[2].Min.y, rows[1].Max.y);
    EXPECT_FLOAT_EQ(rows[2].Min.y - rows[1].Min.y, rows[1].Min.y - rows[0].Min.y);
}

// The login's toasts stand at the bottom, clear of the side menu and of every
// other control (the older one waits while the stack would reach one): the
// lock takes a click while they show.
TEST_F(SmallAdminFrameTest, TheLoginToastsLeaveTheLockAndEveryControlClear) {
    h.services.master_login = [](const std::string&) { return LoginResult::success(false); };
    h.answer_at_once();
    log_in("master", "secret");  // "서버에서 마스터 확인하는 중…", then "마스터로 들어왔어요(30분)"
    ASSERT_TRUE(shows("잠그기"));
    std::vector<ImRect> toasts;
    // finder_ records each toast under a label starting with toast:, and those rects are gathered
    // here.
    for (const auto& [label, rect] : finder_.all())
        if (label.starts_with("toast:")) toasts.push_back(rect);
    ASSERT_FALSE(toasts.empty());
    EXPECT_TRUE(finder_.has("toast:마스터로 들어왔어요(30분)"));
    // controls_laid_out gives the rects of the frame's controls, and no toast may overlap any of
    // them.
    const std::vector<ImRect> controls = controls_laid_out();
    ASSERT_GT(controls.size(), 10u);
    float lowest = 0.0f;
    for (const ImRect& toast : toasts) {
        lowest = std::max(lowest, toast.Max.y);
        for (const ImRect& control : controls)
            EXPECT_FALSE(toast.Overlaps(control)) << "a control at " << control.Min.x << "," << control.Min.y;
    }
    // The lowest toast edge sits 8 px above the bottom of the 720 px window.
    EXPECT_FLOAT_EQ(lowest, 720.0f - 8.0f);  // still along the bottom edge
    click("잠그기");
    EXPECT_FALSE(session().admin);
}

// The fields of the left column share the x of the base-time field, and those of the right column
// share the x of the base-fee field.
TEST_F(SmallAdminFrameTest, TheFeeFieldsOfEachColumnStartAtOneX) {
    ASSERT_TRUE(h.app().store.change_password("admin", "tulip1"));
    log_in("admin", "tulip1");
    ASSERT_TRUE(shows("number:유예(경계마다)"));
    for (const char* label : {"number:추가 단위", "number:유예(경계마다)"})
        EXPECT_FLOAT_EQ(finder_.rect(label).Min.x, finder_.rect("number:기본 시간").Min.x) << label;
    for (const char* label : {"number:단위 요금", "number:무료 회차"})
        EXPECT_FLOAT_EQ(finder_.rect(label).Min.x, finder_.rect("number:기본 요금").Min.x) << label;
}

TEST_F(SmallAdminFrameTest, ALongChangeInTheCorrectionLogWrapsInsideThePage) {
    const std::string policy = "기본 60분 5,000원 · 추가 10분마다 1,000원 · 유예 3분 · 무료 회차 10분 · 기본 요금은 할인으로 안 깎음";
    // An audit row whose before and after texts are long policy descriptions, well past one line
    // of the log page.
    h.app().store.audit("관리자", "요금 정책 변경", std::nullopt, policy, policy + " · 할인권 1시간 · 할인권 2시간 · 확인증",
                        "매장 요청");
    ASSERT_TRUE(h.app().store.change_password("admin", "tulip1"));
    log_in("admin", "tulip1");
    click("정정 기록 보기");
    frame();
    const std::vector<std::string> lines = finder_.starting_with("log:");
    ASSERT_FALSE(lines.empty());
    float tallest = 0.0f;
    for (const std::string& line : lines) {
        // Each log line must end at or left of x = 820 (1280 − 440 − 20). The update status test
        // below uses the same bound.
        EXPECT_LE(finder_.rect(line).Max.x, 1280.0f - 440.0f - 20.0f) << line;
        tallest = std::max(tallest, finder_.rect(line).GetHeight());
    }
    EXPECT_GT(tallest, 40.0f);  // the policy change takes several lines
}

// A failed check's status line carries the system's error text: it wraps
// inside the page instead of running past its edge.
TEST_F(SmallAdminFrameTest, ALongUpdateStatusWrapsInsideThePage) {
    ASSERT_TRUE(h.app().store.change_password("admin", "tulip1"));
    log_in("admin", "tulip1");
    // The status is written straight into update_state. The update page draws it under the id
    // "update status", which must end within x = 820 and grow taller than one line.
    h.app().update_state.update_status =
        "12-16 09:00 업데이트 목록을 받지 못했어요(Failed to connect to update.pomi.example port 443 after 10002 ms: "
        "Could not connect to server)";
    click("업데이트");
    ASSERT_TRUE(shows("update status"));
    const ImRect status = finder_.rect("update status");
    EXPECT_LE(status.Max.x, 1280.0f - 440.0f - 20.0f);
    EXPECT_GT(status.GetHeight(), 30.0f);  // two lines at least
}

TEST_F(AdminFrameTest, RowCommandsEditTheFormsAndARowGoneMeanwhileChangesNothing) {
    using Op = Action::AdminCommand::Op;
    // run applies the queued action at once instead of waiting for a frame. The command's text is
    // left empty.
    const auto run = [this](Op op, std::int64_t index) {
        h.app().actions.push_back(Action::AdminCommand{op, index, ""});
        h.app().apply_actions();
    };
    PlaceLists& places = admin().forms.places;
    places.locations = {{"지하 1층", "B1"}, {"지하 2층", "B2"}};
    places.reasons = {"행사"};
    const struct {
        Op op;
        std::int64_t index;
        std::size_t locations;
        std::size_t reasons;
    } cases[] = {
        {Op::RemoveLocation, 5, 2, 1},  {Op::RemoveLocation, -1, 2, 1}, {Op::RemoveLocation, 0, 1, 1},
        {Op::AddLocation, 0, 2, 1},     {Op::RemoveReason, 1, 2, 1},    {Op::RemoveReason, 0, 2, 0},
        {Op::AddReason, 0, 2, 1},
    };
    // The cases run in order on the same lists. Location indexes 5 and −1 are out of range and
    // change nothing. Removing index 0 leaves only B2, and AddLocation brings the count back to 2.
    // Reason index 1 is past the single reason, index 0 empties the list, and AddReason brings it
    // back to 1.
    for (const auto& c : cases) {
        run(c.op, c.index);
        EXPECT_EQ(places.locations.size(), c.locations) << static_cast<int>(c.op) << " " << c.index;
        EXPECT_EQ(places.reasons.size(), c.reasons) << static_cast<int>(c.op) << " " << c.index;
    }
    // B2 is still at the front, so the added location went in behind it.
    EXPECT_EQ(places.locations.front().second, "B2");

    const StoreRow first = h.app().lists.all_stores.front();
    // EditStore's index carries a store id. An id held by no list leaves the editor as it was, and
    // NewStore clears store_id.
    run(Op::EditStore, first.id);
    EXPECT_EQ(admin().forms.store.store_id, first.id);
    run(Op::EditStore, 9999);  // a store no list holds leaves the editor as it is
    EXPECT_EQ(admin().forms.store.store_id, first.id);
    run(Op::NewStore, 0);
    EXPECT_FALSE(admin().forms.store.store_id);
}

}  // namespace
}  // namespace pomi
