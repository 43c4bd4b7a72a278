// The Windows program printing through the Windows spooler under Wine: a private
// cupsd's raw queue is a Wine printer, and the entry's ticket and the exit's receipt
// reach it byte for byte as RAW jobs; a printer name that does not exist gives the
// Korean error toast and the entry stays saved. Run by scripts/windows test, which
// sets POMI_WINDOWS_EXE and the Wine prefix; skipped otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "core/src/clock.h"
#include "printout/car_layouts.h"
#include "printout/escpos.h"
#include "printout/stamp_cuts.h"
#include "store/store.h"
#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/receipt_check.h"
#include "tests/e2e/wine_program.h"
#include "tests/printout/private_cupsd.h"

namespace pomi::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const ShopTexts kShop{"포미 빌딩 주차장", ""};

// The keys of one entry: four digits, Enter, a look at the dialog, the first store, Enter.
constexpr const char* kEnterFirstStore = "type:1234|key:Enter|waitfor:dialog|key:1|key:Enter";

// Wine reads its printers from CUPS through libcups, which asks the server in
// CUPS_SERVER: the private cupsd sets it, and every copy of the program inherits it.
class WinePrintE2E : public ::testing::Test {
protected:
    void SetUp() override {
        exe_ = windows_exe();
        if (!exe_) GTEST_SKIP() << "POMI_WINDOWS_EXE is not set (scripts/windows test sets it)";
        cupsd_ = std::make_unique<testing::PrivateCupsd>();
        const std::optional<std::string> error = cupsd_->start();
        ASSERT_FALSE(error.has_value()) << *error;
    }

    // A folder with the program and its database, printing tickets to `printer`.
    std::unique_ptr<PomiFolder> folder_printing_to(const std::string& printer) {
        auto folder = std::make_unique<PomiFolder>(*exe_, wine_runner());
        const Outcome made = folder->run("quit", kWineLimit);
        EXPECT_EQ(made.exit_code, 0) << made;
        Result<Store> store = Store::open(folder->data());
        EXPECT_TRUE(store) << store.error().text();
        if (!store) return folder;
        EXPECT_TRUE(store->set_setting("print_ticket", "1"));
        EXPECT_TRUE(store->set_setting("port", printer));
        EXPECT_TRUE(store->set_setting("head", kShop.head));
        return folder;
    }

    std::optional<fs::path> exe_;
    std::unique_ptr<testing::PrivateCupsd> cupsd_;
};

std::optional<Park> stored_park(const PomiFolder& folder, std::int64_t id) {
    Result<Store> store = Store::open(folder.data());
    if (!store) return std::nullopt;
    return store->park_by_id(id);
}

// Whether a toast filled with `colour` stands along the window's bottom edge.
bool toast_of_colour(const Bmp& shot, std::uint32_t colour) {
    // Toasts stand side by side along the bottom edge, left of the keypad
    // panel: a run of the colour as wide as a toast's edge counts.
    for (int y = shot.height() - 10; y > shot.height() - 400 && y > 0; --y) {
        int run = 0;
        for (int x = 0; x < shot.width() - 440; ++x) {
            run = shot.rgb(x, y) == colour ? run + 1 : 0;
            if (run >= 40) return true;
        }
    }
    return false;
}

// The receipt of `car` as ESC/POS bytes, issued in the minute `stamp`.
std::string receipt_bytes(const Park& car, const std::string& stamp) {
    Printout receipt = layout_receipt(car, kShop, false);
    for (PrintLine& line : receipt)
        if (line.text.starts_with("발행 ")) line.text = "발행 " + stamp;
    const Result<std::string> bytes = render_escpos(receipt);
    return bytes ? *bytes : std::string();
}

TEST_F(WinePrintE2E, TicketAndReceiptReachTheSpoolerQueueByteForByte) {
    const std::unique_ptr<PomiFolder> folder = folder_printing_to(testing::PrivateCupsd::kRawQueue);
    ASSERT_FALSE(HasFailure());

    const Outcome entered = folder->run(std::string(kEnterFirstStore) + "|waitfor:idle|quit", kWineLimit);
    ASSERT_FALSE(entered.timed_out) << entered.output;
    ASSERT_EQ(entered.exit_code, 0) << entered;
    const std::optional<Park> parked = stored_park(*folder, 1);
    ASSERT_TRUE(parked);
    const Result<std::string> ticket = render_escpos(layout_entry_ticket(*parked, kShop));
    ASSERT_TRUE(ticket);
    const std::optional<std::string> ticket_job = cupsd_->next_job(30s);
    ASSERT_TRUE(ticket_job.has_value()) << "the ticket never reached the queue";
    EXPECT_EQ(*ticket_job, *ticket);

    // The receipt carries the minute it was printed: one of the minutes around the exit.
    // Wine keeps the window at its first size, which the large screen holds whole.
    const std::string before = stamp_to_minute(now_text());
    Process program = exit_with_receipt_by_click(*folder, display());
    const std::optional<std::string> receipt_job = cupsd_->next_job(30s);
    const std::string after = stamp_to_minute(now_text());
    program.close_window();
    program.wait(30s);
    ASSERT_EQ(park_status(*folder, 1), "out");
    ASSERT_TRUE(receipt_job.has_value()) << "the receipt never reached the queue";
    const std::optional<Park> out = stored_park(*folder, 1);
    ASSERT_TRUE(out);
    EXPECT_TRUE(*receipt_job == receipt_bytes(*out, before) || *receipt_job == receipt_bytes(*out, after))
        << expect_receipt_of_record(folder->data(), 1, *receipt_job);
    EXPECT_FALSE(cupsd_->next_job(500ms).has_value()) << "one ticket and one receipt, nothing more";
}

// A Windows printer name that is not installed: the entry is saved, nothing is
// sent anywhere, and an error toast (the theme's warning colour) shows the
// printer's failure. Its text is kept in no-printer.bmp for a look.
TEST_F(WinePrintE2E, APrinterThatDoesNotExistGivesTheErrorToastAndKeepsTheEntry) {
    const std::unique_ptr<PomiFolder> folder = folder_printing_to("없는 프린터");
    ASSERT_FALSE(HasFailure());

    const Outcome entered = folder->run(std::string(kEnterFirstStore) + "|waitfor:idle|shot:no-printer|quit", kWineLimit);
    ASSERT_FALSE(entered.timed_out) << entered.output;
    ASSERT_EQ(entered.exit_code, 0) << entered;
    EXPECT_EQ(park_status(*folder, 1), "in");
    EXPECT_EQ(query(folder->database(), "SELECT park_id FROM audit WHERE what='입차'"),
              (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_FALSE(cupsd_->next_job(500ms).has_value());

    const Bmp shot = read_bmp(folder->shots() / "no-printer.bmp");
    EXPECT_TRUE(toast_of_colour(shot, 0xB93C0C)) << "no error toast";
}

}  // namespace
}  // namespace pomi::e2e
