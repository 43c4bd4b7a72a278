/*
 * Checks that data_stamp changes after each committed write, whether made through the store or
 * through a second connection to the same database file, and stays the same after reads.
 */
#include <functional>

#include "store_fixture.h"

namespace pomi::test {
namespace {

using DataStampTest = StoreTest;

TEST_F(DataStampTest, ChangesWithEveryWriteOfThisOrAnotherConnectionAndOnlyThen) {
    auto last = s().data_stamp();
    ASSERT_TRUE(last.has_value());
    auto second = sql::Db::open(s().database_path());
    ASSERT_TRUE(second.has_value());
    const StoreRow store = s().stores(false).front();

    struct Case {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    // Cases run in order, and each compares with the stamp taken after the one before. So "nothing
    // again" staying equal shows the entry changed the stamp only once.
    const Case cases[] = {
        {"reads only", [&] { (void)s().parked_cars(); (void)s().handover_cars(); (void)s().stores(true); }, false},
        {"an entry", [&] { ASSERT_TRUE(s().insert_entry("1234", "", store, "", "2026-11-22 09:00:00")); }, true},
        {"nothing again", [] {}, false},
        {"a setting", [&] { ASSERT_TRUE(s().set_setting("theme", "C")); }, true},
        {"a commit of another connection", [&] { ASSERT_TRUE(second->run("UPDATE parks SET loc_short='보'")); }, true},
        {"a read of another connection", [&] { ASSERT_TRUE(second->query_int("SELECT count(*) FROM parks")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        auto now = s().data_stamp();
        ASSERT_TRUE(now.has_value());
        // Each case must match its expected changes flag exactly; a change after a read fails just
        // as a missed write does.
        EXPECT_EQ(*now != *last, c.changes);
        last = now;
    }
}

}  // namespace
}  // namespace pomi::test
