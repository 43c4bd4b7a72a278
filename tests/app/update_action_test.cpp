// Applying a waiting update through the action queue: the backup comes first
// and stops everything when it fails, the install service's answer decides
// between an error toast and the audit row with the window closing.
#include "app/update_action.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <variant>
#include <vector>

#include "app/online_services.h"
#include "online/app_version.h"
#include "tests/support/app_fixture.h"

namespace pomi {
namespace {

namespace fs = std::filesystem;

// Fixture that swaps the install service for a recorder. Each test can then see what was installed
// and how many backups existed at that moment, and sets the service's reply through `answer`.
class ApplyUpdate : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The backup count is read inside the service call. That is what lets the first test prove
        // the backup ran before the install, not after it.
        app().services.apply_update = [this](const UpdateOffer& offer) -> Status {
            installs.push_back(offer);
            backups_at_install = backups();
            return answer;
        };
    }

    // Queues the action and runs the queue at once, so its effects can be checked on the next
    // line.
    void request() {
        app().actions.push_back(Action::ApplyUpdate{});
        app().apply_actions();
    }

    std::size_t backups() const {
        std::error_code ec;
        std::size_t n = 0;
        // The error_code overload keeps a missing backup folder from throwing. The loop stops on
        // the first error, so a missing folder, or a plain file at that path, counts as 0.
        for (auto it = fs::directory_iterator(dir_ / "data" / "backup", ec); !ec && it != fs::directory_iterator(); ++it) ++n;
        return n;
    }

    std::vector<AuditLogRow> update_rows() {
        std::vector<AuditLogRow> rows;
        // Only rows for this one day are read, and of those only the update rows are kept, so
        // other audit entries do not count.
        for (AuditLogRow& row : store().audit_log("2026-12-11", "2026-12-11"))
            if (row.what == "업데이트") rows.push_back(std::move(row));
        return rows;
    }

    const UpdateOffer offer{"0.3.0", "고쳤어요", "/nowhere/PomiParking-0.3.0.exe"};
    Status answer = ok();
    std::vector<UpdateOffer> installs;
    std::size_t backups_at_install = 0;
};

TEST_F(ApplyUpdate, BacksUpInstallsWritesTheAuditRowAndClosesTheWindow) {
    app().update_state.update_offer = offer;
    request();
    EXPECT_EQ(installs, std::vector<UpdateOffer>{offer});
    EXPECT_EQ(backups_at_install, 1u) << "the backup is made before the install";
    ASSERT_EQ(update_rows().size(), 1u);
    // Copied out because update_rows() builds a new vector on each call.
    const AuditLogRow row = update_rows()[0];
    // Putting all five fields in one vector shows every mismatch in a single failure message.
    // "before" is the running APP_VERSION and "after" is the offered version.
    EXPECT_EQ(std::vector<std::string>({row.who, row.before, row.after, row.reason, row.last4}),
              std::vector<std::string>({"자동", APP_VERSION, "0.3.0", "", ""}));
    EXPECT_TRUE(app().ui.close_requested);
    EXPECT_FALSE(app().ui.toast);

    request();  // a second request in the same run finds nothing waiting
    EXPECT_EQ(installs.size(), 1u);
}

TEST_F(ApplyUpdate, NothingWaitingOrADialogOpenInstallsNothing) {
    request();
    EXPECT_TRUE(installs.empty());
    EXPECT_FALSE(app().ui.toast);

    app().update_state.update_offer = offer;
    app().ui.dialog = HandoverDialog{};
    request();
    // With a dialog open, the action is refused before any backup is taken, so the error toast is
    // its only effect.
    EXPECT_EQ(toast(), kCloseDialogFirstText);
    EXPECT_TRUE(toast_is_error());
    EXPECT_EQ(backups(), 0u) << "no backup while a dialog is open";
    EXPECT_TRUE(installs.empty());

    // Once the dialog is gone, the same waiting offer is installed, which shows the refusal left
    // it in place.
    app().ui.dialog.reset();
    request();
    EXPECT_EQ(installs.size(), 1u);
}

TEST_F(ApplyUpdate, AFailedInstallKeepsTheOfferAndTheBackupAndTheWindow) {
    // The service's own error text becomes the toast word for word.
    answer = refuse("새 판을 두지 못했어요(되돌림): No such file or directory");
    app().update_state.update_offer = offer;
    request();
    EXPECT_EQ(toast(), "새 판을 두지 못했어요(되돌림): No such file or directory");
    EXPECT_TRUE(toast_is_error());
    EXPECT_EQ(app().update_state.update_offer, offer);
    EXPECT_EQ(backups(), 1u);
    EXPECT_TRUE(update_rows().empty());
    EXPECT_FALSE(app().ui.close_requested);
}

TEST_F(ApplyUpdate, AFailedBackupStopsBeforeTheInstall) {
    // A plain file at the backup folder's path makes the backup fail, because no folder can be
    // made there.
    std::ofstream(dir_ / "data" / "backup") << "a file where the backup folder belongs";
    app().update_state.update_offer = offer;
    request();
    EXPECT_TRUE(installs.empty());
    // Only the prefix is fixed; the rest is the backup's own error text.
    EXPECT_TRUE(toast().starts_with("백업을 못 해서 업데이트를 미뤘어요: ")) << toast();
    EXPECT_TRUE(toast_is_error());
    EXPECT_EQ(app().update_state.update_offer, offer);
    EXPECT_FALSE(app().ui.close_requested);
}

TEST_F(ApplyUpdate, WithoutServicesTheShellStillAnswers) {
    // A default AppServices has none of the services set. Both the update and the password change
    // still answer, each with its own refusal text.
    app().services = AppServices{};
    app().update_state.update_offer = offer;
    request();
    EXPECT_EQ(toast(), kNoInstallServiceText);
    EXPECT_EQ(change_master_password(app(), "pepper", "new"), Status(refuse(kNoPasswordServiceText)));
}

TEST_F(ApplyUpdate, TheOnlineServicesAreBoundToTheConfiguration) {
    // A configuration that is not https never reaches the network: every
    // service answers at once with its failure, through the App's services.
    OnlineConfig config;
    config.origin = "http://127.0.0.1:9";
    // This fills the App's services from the configuration, and apply_update then answers with the
    // online service's text rather than the recorder set in SetUp.
    add_online_services(app().services, config, std::nullopt);
    EXPECT_FALSE(app().services.master_login("pw").ok);
    EXPECT_TRUE(std::holds_alternative<UpdateFailed>(app().services.check_for_update(dir_ / "data")));
    EXPECT_FALSE(change_master_password(app(), "old", "new"));
    const Status installed = app().services.apply_update(offer);
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error().text(), "실행 파일 위치를 알 수 없어요");
}

}  // namespace
}  // namespace pomi
