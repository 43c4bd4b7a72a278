// The receipt reprint from the record-history dialog: the audit row first,
// then the reissued receipt through the worker; a printer failure keeps the
// row and says the print failed.
#include <gtest/gtest.h>

#include "printout/car_layouts.h"
#include "printout/escpos.h"
#include "records/register_records.h"
#include "tests/store/park_rows.h"
#include "tests/support/app_fixture.h"
#include "tests/support/store_access.h"

namespace pomi {
namespace {

// SetUp stores the receipt heading and one settled car, parked 90 minutes. Its id is kept in id_.
class ReprintTest : public test::AppFixture {
protected:
    void register_features(Registry& registry) override { register_records(registry); }

    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(store().set_setting("head", "포미 빌딩 주차장"));
        test::ParkRow row = test::settled("4821", "12가 4821", "2026-12-11 08:00:00");
        row.out_at = "2026-12-11 09:30:00";
        row.park_min = 90;
        id_ = test::insert_park_row(test::store_db(store()), row);
    }

    // The reprint goes through the same action queue the dialog uses.
    void reprint(std::int64_t id) {
        app().actions.push_back(Action::ReprintReceipt{id});
        app().apply_actions();
    }

    // who, what, before, after, reason of the audit rows of the car.
    std::vector<std::vector<std::string>> audit_rows() {
        std::vector<std::vector<std::string>> rows;
        auto st =
            test::store_db(store()).prepare("SELECT who, what, before, after, reason FROM audit WHERE park_id=?1 ORDER BY id");
        EXPECT_TRUE(st.has_value());
        if (!st) return rows;
        EXPECT_TRUE(st->bind(1, id_));
        while (st->step().value_or(false)) {
            std::vector<std::string> row;
            // A NULL column reads as the text "NULL", which keeps it apart from an empty string.
            for (int c = 0; c < 5; ++c) row.push_back(st->column_text(c).value_or("NULL"));
            rows.push_back(row);
        }
        return rows;
    }

    std::int64_t id_ = 0;
};

TEST_F(ReprintTest, WritesTheAuditRowAndPrintsTheReceiptMarkedAsReissued) {
    reprint(id_);
    // No toast appears, and the worker's single message reports success.
    EXPECT_FALSE(app().ui.toast);  // the worker's answer is the only message
    EXPECT_EQ(drain_worker(), (std::vector<WorkerMessage>{{"영수증을 다시 뽑았어요", true}}));
    // Exactly one audit row is written, with empty before, after and reason.
    EXPECT_EQ(audit_rows(), (std::vector<std::vector<std::string>>{{"근무자", "영수증 재발행", "", "", ""}}));
    const Park car = *store().park_by_id(id_);
    // A reprint does not mark the car as edited.
    EXPECT_FALSE(car.edited);

    // The expected bytes are the receipt layout with the reissue flag set, rendered to ESC/POS and
    // compared with what the printer got.
    const Result<std::string> expected = render_escpos(layout_receipt(car, ShopTexts{"포미 빌딩 주차장", ""}, true));
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(printed(), std::vector<std::string>{*expected});
}

TEST_F(ReprintTest, APrinterFailureKeepsTheAuditRowAndSaysThePrintFailed) {
    fail_printer("COM1 포트를 열 수 없어요");
    reprint(id_);
    // The failure message carries last4, the ticket id and the printer's own text, with false for
    // failure, and the audit row written first stays.
    EXPECT_EQ(drain_worker(), (std::vector<WorkerMessage>{
                                  {"4821(티켓 " + std::to_string(id_) + ") 영수증 다시 인쇄 실패: COM1 포트를 열 수 없어요", false}}));
    EXPECT_EQ(audit_rows().size(), 1u);
}

TEST_F(ReprintTest, AnUnknownCarPrintsAndRecordsNothing) {
    // No car has this id, so no message, print or audit row appears, and no reissue row exists for
    // any car.
    reprint(id_ + 1);
    EXPECT_TRUE(drain_worker().empty());
    EXPECT_TRUE(printed().empty());
    EXPECT_TRUE(audit_rows().empty());
    EXPECT_EQ(*test::store_db(store()).query_int("SELECT count(*) FROM audit WHERE what='영수증 재발행'", {}), 0);
}

}  // namespace
}  // namespace pomi
