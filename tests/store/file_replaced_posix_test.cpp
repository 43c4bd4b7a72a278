// The database file deleted, moved away or replaced under the running store:
// the connection still holds the old file, so a write would go where nobody
// finds it again. Every write is refused and nothing counts as saved.
#include <functional>

#include "store_fixture.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRefused = "열어 둔 파일이 지워졌거나 옮겨졌거나 다른 파일로 바뀌어서 쓰지 않았어요.";

class FileReplacedTest : public StoreTest {
protected:
    fs::path file() { return s().database_path(); }
    std::int64_t enter(const std::string& last4) {
        auto id = s().insert_entry(last4, "", s().stores(false).front(), "", "2026-11-22 09:00:00");
        EXPECT_TRUE(id.has_value()) << id.error().text();
        return id.value_or(0);
    }
};

TEST_F(FileReplacedTest, WritesToAFileNoLongerAtItsPathAreRefused) {
    const std::int64_t parked = enter("1111");
    const fs::path moved = dir.path() / "moved.db";
    const fs::path other = dir.path() / "other.db";

    struct Case {
        const char* what;
        std::function<void()> lose;
    };
    const Case cases[] = {
        {"moved away", [&] { fs::rename(file(), moved); }},
        {"replaced by a copy of itself", [&] {
             ASSERT_TRUE(db().run("VACUUM INTO ?1", {sql::text(other.string())}));
             fs::rename(other, file());
         }},
        {"deleted", [&] { fs::remove(file()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.lose();
        auto entry = s().insert_entry("2222", "", s().stores(false).front(), "", "2026-11-22 09:30:00");
        ASSERT_FALSE(entry.has_value());
        EXPECT_EQ(entry.error().text().rfind(std::string("입차 저장 실패: ") + kRefused, 0), 0u) << entry.error().text();
        EXPECT_NE(entry.error().text().find(file().string()), std::string::npos) << entry.error().text();

        const std::optional<Park> car = s().park_by_id(parked);
        ASSERT_TRUE(car);
        ExitRequest request;
        request.out_at = "2026-11-22 10:00:00";
        request.store = s().stores(false).front();
        auto exit = s().settle_exit(*car, request, "출차");
        ASSERT_FALSE(exit.has_value());
        EXPECT_EQ(exit.error().text().rfind(std::string("출차 저장 실패: ") + kRefused, 0), 0u) << exit.error().text();

        auto closed = s().close_day("2026-11-22", true);
        ASSERT_FALSE(closed.has_value());
        EXPECT_EQ(closed.error().text().rfind(std::string("마감 안 됨: ") + kRefused, 0), 0u) << closed.error().text();

        // Nothing went into the file the store still holds either.
        EXPECT_EQ(count("SELECT count(*) FROM parks"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM closings"), 0);
        EXPECT_EQ(s().park_by_id(parked)->status, ParkStatus::In);

        // The store opens the file at the path again for the next case.
        const fs::path data = s().data_dir();
        store.reset();
        if (fs::exists(moved)) fs::rename(moved, data / kDatabaseFileName);
        auto reopened = Store::open(data);
        ASSERT_TRUE(reopened.has_value()) << reopened.error().text();
        store.emplace(std::move(*reopened));
    }
}

}  // namespace
}  // namespace pomi::test
