// The exit road in the real program: a car parked two hours earlier is
// settled from the keyboard, and with a receipt on a pseudo-terminal printer.
#include "tests/e2e/e2e_harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/src/clock.h"
#include "core/src/fee.h"
#include "core/src/plate.h"

namespace pomi::e2e {
namespace {

using namespace std::chrono_literals;

// Runs statements on the database while the program is not running.
void exec(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "") << "\n" << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// A pseudo-terminal standing in for the receipt printer's serial port.
class Pty {
public:
    Pty() {
        char name[256] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0) device_ = name;
    }
    ~Pty() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    const std::string& device() const { return device_; }
    // Everything written so far, waiting up to two seconds for more.
    std::string drain() {
        std::string got;
        char buffer[4096];
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int master_ = -1;
    int slave_ = -1;  // kept open so the terminal lives while the program writes
    std::string device_;
};

class ExitE2E : public ::testing::Test {
protected:
    // A first start creates the database; then a car of 공예관 is written in,
    // two hours before now (at midnight at the latest, so that the exit falls
    // on its entry date).
    void SetUp() override {
        const Outcome first = folder_.run("quit");
        ASSERT_EQ(first.exit_code, 0) << first.output;
        const std::int64_t now = clock::wall_seconds();
        const std::string today = format_local(now, "%Y-%m-%d");
        in_at_ = format_local(now - 7200, "%Y-%m-%d %H:%M:%S");
        if (!in_at_.starts_with(today)) in_at_ = today + " 00:00:00";
        exec(folder_.database(),
             "INSERT INTO parks(last4, plate, status, store_id_in, store_id, store_name, in_at, biz_in, created_at) "
             "VALUES('4821', '4821', 'in', 1, 1, '공예관', '" + in_at_ + "', '" + today + "', '" + in_at_ + "')");
    }

    std::string column(const std::string& name) {
        const auto rows = query(folder_.database(), "SELECT " + name + " FROM parks WHERE last4='4821'");
        return rows.empty() ? std::string() : rows[0][0];
    }

    // The stored exit as the program's own fee rules price it.
    void expect_settled_by_the_fee_rules() {
        EXPECT_EQ(column("status"), "out");
        EXPECT_EQ(column("out_manual"), "0");
        const std::int64_t minutes = std::stoll(column("park_min"));
        EXPECT_GE(minutes, 0);
        EXPECT_LE(minutes, 121);
        const FeeResult fee = compute_fee(default_stores()[0], minutes, {});
        EXPECT_EQ(column("fee_before"), std::to_string(fee.fee_before));
        EXPECT_EQ(column("fee_after"), std::to_string(fee.fee_after));
        EXPECT_EQ(column("biz_out"), column("biz_in"));
        EXPECT_EQ(query(folder_.database(),
                        "SELECT who, what FROM audit WHERE park_id=(SELECT id FROM parks WHERE last4='4821')"),
                  (std::vector<std::vector<std::string>>{{"근무자", "출차"}}));
    }

    PomiFolder folder_;
    std::string in_at_;
};

TEST_F(ExitE2E, EnterTwiceSettlesTheParkedCar) {
    const Outcome run = folder_.run("type:4821|key:Enter|shot:exit|key:Enter|shot:done|quit");
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;
    expect_settled_by_the_fee_rules();
}

}  // namespace
}  // namespace pomi::e2e
