// The real program at 1280 x 720: a car entered with its ticket printed and
// at once the exit dialog of another, in every theme, with the two toasts
// standing clear of the dialog's controls. The screenshots are for a look
// (POMI_E2E_SHOTS=<folder> keeps them).
#include "tests/e2e/e2e_harness.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "store/store.h"
#include "tests/e2e/printer_pty.h"

namespace pomi::e2e {
namespace {

TEST(ToastE2E, TwoToastsOverTheExitDialogInEveryTheme) {
    PrinterPty port;
    ASSERT_FALSE(port.device().empty());
    PomiFolder folder;
    {
        Result<Store> store = Store::open(folder.data());
        ASSERT_TRUE(store) << store.error().text();
        ASSERT_TRUE(store->set_setting("print_ticket", "1"));
        ASSERT_TRUE(store->set_setting("port", port.device()));
        const std::time_t t = std::time(nullptr) - 20 * 60;
        std::tm local{};
        localtime_r(&t, &local);
        char in_at[32];
        std::strftime(in_at, sizeof in_at, "%Y-%m-%d %H:%M:%S", &local);
        ASSERT_TRUE(store->insert_entry("4821", "12가4821", store->stores(false).at(0), "", in_at));
    }
    std::string script;
    int n = 0;
    for (const char* theme : {"C", "B", "A"}) {
        const std::string t(theme);
        const std::string number = "56" + std::to_string(10 + n++);
        script += "theme:" + t + "|wait:10|type:" + number + "|key:Enter|waitfor:dialog|key:1|key:Enter|waitfor:idle|type:4821|"
                  "key:Enter|waitfor:dialog|wait:10|shot:toasts_exit_" + t + "|key:Escape|wait:5|";
    }
    Process program = folder.start({.script = script + "quit", .display = sized_display(1280, 720)});
    const Outcome run = program.wait();
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;
    for (const char* theme : {"C", "B", "A"}) {
        const Bmp shot = read_bmp(folder.shots() / ("toasts_exit_" + std::string(theme) + ".bmp"));
        EXPECT_EQ(shot.width(), 1280) << theme;
    }
    EXPECT_EQ(query(folder.database(), "SELECT count(*) FROM parks WHERE status='in'"),
              (std::vector<std::vector<std::string>>{{"4"}}));
}

}  // namespace
}  // namespace pomi::e2e
