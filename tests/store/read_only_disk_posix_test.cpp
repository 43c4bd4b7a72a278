// The disk turned read-only while the program runs: every write of the
// store then fails with EROFS, and its text says so in Korean.
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "store_fixture.h"

namespace pomi::test {
namespace {

// SQLite's file layer writes through these; while `read_only` is set they
// fail as on a file system switched to read-only.
std::atomic<bool> read_only{false};
// The original write calls of SQLite's "unix" layer, saved by SetUp before the fakes replace them
// so that refused can pass calls through.
sqlite3_syscall_ptr real_write = nullptr;
sqlite3_syscall_ptr real_pwrite = nullptr;
sqlite3_syscall_ptr real_pwrite64 = nullptr;

// Shared by the three fakes: while read_only is set it fails like a read-only file system, setting
// errno to EROFS and returning -1 without writing; otherwise it casts the saved pointer back to a
// function taking the fake's own argument types and calls it.
ssize_t refused(sqlite3_syscall_ptr real, auto... args) {
    if (read_only) {
        errno = EROFS;
        return -1;
    }
    return reinterpret_cast<ssize_t (*)(decltype(args)...)>(real)(args...);
}
ssize_t fake_write(int fd, const void* data, size_t n) { return refused(real_write, fd, data, n); }
ssize_t fake_pwrite(int fd, const void* data, size_t n, off_t at) { return refused(real_pwrite, fd, data, n, at); }
ssize_t fake_pwrite64(int fd, const void* data, size_t n, off64_t at) {
    return refused(real_pwrite64, fd, data, n, at);
}

class ReadOnlyDiskTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        unix_layer = sqlite3_vfs_find("unix");
        ASSERT_NE(unix_layer, nullptr);
        // The real pointers are read before any is replaced, since once xSetSystemCall runs the
        // layer would hand back the fake instead.
        real_write = unix_layer->xGetSystemCall(unix_layer, "write");
        real_pwrite = unix_layer->xGetSystemCall(unix_layer, "pwrite");
        real_pwrite64 = unix_layer->xGetSystemCall(unix_layer, "pwrite64");
        unix_layer->xSetSystemCall(unix_layer, "write", reinterpret_cast<sqlite3_syscall_ptr>(fake_write));
        unix_layer->xSetSystemCall(unix_layer, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(fake_pwrite));
        unix_layer->xSetSystemCall(unix_layer, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(fake_pwrite64));
    }
    void TearDown() override {
        // Cleared so that the next test starts with writes allowed, since read_only is a global
        // shared by all tests.
        read_only = false;
        unix_layer->xSetSystemCall(unix_layer, nullptr, nullptr);  // every call back to the system's
        StoreTest::TearDown();
    }
    sqlite3_vfs* unix_layer = nullptr;
};

TEST_F(ReadOnlyDiskTest, EveryWriteSaysTheDiskIsReadOnlyAndWhatWasNotDone) {
    auto parked = s().insert_entry("1111", "", s().stores(false).front(), "", "2026-11-22 09:00:00");
    ASSERT_TRUE(parked.has_value()) << parked.error().text();
    // The first entry is saved while writes still work, so the exit below has a parked car to
    // settle.
    read_only = true;

    const std::string why = "읽기 전용이라 쓸 수 없어요. 쓸 수 있는 폴더나 디스크인지 확인해 주세요.";
    auto entry = s().insert_entry("2222", "", s().stores(false).front(), "", "2026-11-22 09:30:00");
    ASSERT_FALSE(entry.has_value());
    EXPECT_EQ(entry.error().text().rfind("입차 저장 실패: " + why, 0), 0u) << entry.error().text();
    EXPECT_EQ(entry.error().kind(), ErrorKind::ReadOnly);  // kept through the text that wraps it

    ExitRequest request;
    request.out_at = "2026-11-22 10:00:00";
    request.store = s().stores(false).front();
    auto exit = s().settle_exit(*s().park_by_id(*parked), request, "출차");
    ASSERT_FALSE(exit.has_value());
    EXPECT_EQ(exit.error().text().rfind("출차 저장 실패: " + why, 0), 0u) << exit.error().text();
    EXPECT_EQ(exit.error().kind(), ErrorKind::ReadOnly);

    // Entry, exit and the day's closing each fail with their own prefix in front of the same
    // reason.
    auto closed = s().close_day("2026-11-22", true);
    ASSERT_FALSE(closed.has_value());
    EXPECT_EQ(closed.error().text().rfind("마감 안 됨: " + why, 0), 0u) << closed.error().text();
    EXPECT_EQ(closed.error().kind(), ErrorKind::ReadOnly);

    // Cleared before counting; the counts show that the three refused writes left one record and
    // no closing.
    read_only = false;
    EXPECT_EQ(count("SELECT count(*) FROM parks"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM closings"), 0);
}

}  // namespace
}  // namespace pomi::test
