// The administration screen drawn frame by frame from a real App with a
// driven clock: buttons are found by their labels and clicked with the mouse.
#include <gtest/gtest.h>

#include <string>

#include "admin/account_admin.h"
#include "admin/admin_state.h"
#include "admin/register_admin.h"
#include "core/src/fee.h"
#include "printout/escpos.h"
#include "printout/printer_transport.h"
#include "printout/test_page.h"
#include "tests/e2e/printer_pty.h"
#include "tests/support/app_harness.h"
#include "tests/ui/plain_context.h"

namespace pomi {
namespace {

using testing::AppHarness;

class AdminFrameTest : public ::testing::Test {
protected:
    AdminFrameTest() { register_admin(h.registry); }

    AdminState& admin() { return admin_state(h.app()); }
    AdminSession& session() { return admin().session; }
    std::string toast() { return h.app().ui.toast ? h.app().ui.toast->text : std::string(); }

    // Frames until the last click's command has run and the page shows it.
    void settle() { h.frames(2); }
    void frame() {
        finder_.clear();
        h.frame();
    }
    bool shows(const std::string& label) {
        frame();
        return finder_.has(label);
    }
    void click(const std::string& label) {
        frame();
        ASSERT_TRUE(finder_.has(label)) << label;
        h.click(finder_.centre(label));
        settle();
    }
    // The login card's button with the id and password typed in.
    void log_in(const std::string& id, const std::string& password) {
        h.app().ui.screen = Screen::Admin;
        admin().forms.login = LoginForm{id, password};
        click("들어가기");
    }

    AppHarness h;
    testing::WidgetFinder finder_;
};

TEST_F(AdminFrameTest, InitialPasswordLandsOnThePasswordPageAndOffersNoOtherTab) {
    log_in("admin", "lotus");
    EXPECT_TRUE(session().admin);
    EXPECT_TRUE(session().must_change);
    EXPECT_EQ(shown_tab(session()), AdminTab::Password);
    EXPECT_TRUE(shows("바꾸기"));
    EXPECT_EQ(admin().forms.login.password, "");

    // The other tabs are shown greyed and take no click; the lock still works.
    click("매장·요금");
    EXPECT_EQ(shown_tab(session()), AdminTab::Password);
    EXPECT_FALSE(shows("+ 매장 추가"));

    admin().forms.password.new_password = "tulip1";
    admin().forms.password.new_password_again = "tulip1";
    click("바꾸기");
    EXPECT_FALSE(session().must_change);
    EXPECT_EQ(toast(), "비밀번호를 바꿨어요");
    EXPECT_TRUE(shows("+ 매장 추가"));

    click("잠그기");
    EXPECT_FALSE(session().admin);
    EXPECT_TRUE(shows("들어가기"));
}

TEST_F(AdminFrameTest, AWrongPasswordEmptiesOnlyThePasswordField) {
    log_in("admin", "nope");
    EXPECT_FALSE(session().admin);
    EXPECT_EQ(toast(), "아이디나 비밀번호가 틀려요");
    EXPECT_EQ(admin().forms.login.id, "admin");
    EXPECT_EQ(admin().forms.login.password, "");
}

TEST_F(AdminFrameTest, AnAdministratorAfterAMasterSessionNeverSeesTheMasterPages) {
    h.services.master_login = [](const std::string&) { return LoginResult::success(false); };
    h.answer_at_once();
    ASSERT_TRUE(h.app().store.change_password("admin", "tulip1"));
    log_in(" MASTER ", "secret");
    EXPECT_TRUE(session().master);
    EXPECT_EQ(shown_tab(session()), AdminTab::Accounts);
    EXPECT_TRUE(shows("기록 지우기"));
    EXPECT_TRUE(shows("비밀번호 초기화"));  // the accounts page lists "admin"

    click("잠그기");
    log_in("admin", "tulip1");
    EXPECT_TRUE(session().admin);
    EXPECT_FALSE(session().master);
    EXPECT_EQ(session().admin_tab, AdminTab::Accounts);  // kept across the lock
    for (const char* master_only : {"관리자 계정", "기록 지우기", "비밀번호 초기화", "마스터 비밀번호"})
        EXPECT_FALSE(shows(master_only)) << master_only;
    EXPECT_TRUE(shows("+ 매장 추가"));  // the first page stands in

    // A master command reaching the handler is refused there as well.
    queue_admin(h.app(), [](App& a) { return reset_admin_password(admin_state(a).session, a.store, "admin"); });
    settle();
    EXPECT_EQ(toast(), "마스터만 할 수 있어요");
}

TEST_F(AdminFrameTest, TheMasterSessionEndsAt1801SecondsUnderConstantActivity) {
    h.services.master_login = [](const std::string&) { return LoginResult::success(false); };
    h.answer_at_once();
    log_in("master", "secret");
    ASSERT_TRUE(session().master);
    const Instant since = *session().master_since;
    float x = 300.0f;
    while (clock::mono_millis() - since < 1'800'000) {
        h.window().mouse_to(ImVec2(x, 400.0f));  // the master keeps working
        x = x == 300.0f ? 320.0f : 300.0f;
        h.frame();
        ASSERT_TRUE(session().master) << clock::mono_millis() - since;
        h.advance_seconds(30);
    }
    h.window().mouse_to(ImVec2(x, 400.0f));
    h.advance_seconds(0.999);
    h.frame();
    EXPECT_TRUE(session().master);
    h.advance_seconds(0.001);
    h.frame();
    EXPECT_FALSE(session().master);
    EXPECT_FALSE(session().admin);
    EXPECT_EQ(toast(), "마스터 30분이 지나 잠갔어요");
}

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
    click("저장");
    ASSERT_FALSE(h.app().ui.toast->is_error) << toast();

    const std::optional<StoreRow> saved = h.app().store_by_id(id);
    ASSERT_TRUE(saved);
    const Result<std::int64_t> ticket = h.app().store.insert_entry("1234", "", *saved, "", "2026-12-11 09:00:00");
    ASSERT_TRUE(ticket);
    const std::optional<Park> car = h.app().store.park_by_id(*ticket);
    ASSERT_TRUE(car);
    const Result<FeeResult> settled = h.app().store.settle_exit(
        *car, ExitRequest{.amount = {}, .out_at = "2026-12-11 10:04:00", .discounts = {}, .full_reason = {},
                          .reason = {}, .store = *saved, .out_manual = false},
        "출차");
    ASSERT_TRUE(settled) << settled.error();
    EXPECT_EQ(settled->fee_after, 6000);
}

TEST_F(AdminFrameTest, APolicyThatCannotPriceIsRefusedWithItsText) {
    ASSERT_TRUE(h.app().store.change_password("admin", "tulip1"));
    log_in("admin", "tulip1");
    const std::optional<StoreRow> before = h.app().store_by_id(*admin().forms.store.store_id);
    admin().forms.store.policy.unit_min = 0;
    click("저장");
    EXPECT_EQ(toast(), "추가 단위(분)가 0 이면 단위 요금을 받을 수 없어요");
    EXPECT_EQ(h.app().store_by_id(before->id)->policy, before->policy);
}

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
    EXPECT_EQ(h.app().store.setting("head", ""), "");  // nothing saved
}

}  // namespace
}  // namespace pomi
