#include "store_fixture.h"

namespace pomi::test {
namespace {

using SettingsTest = StoreTest;

TEST_F(SettingsTest, StoredValueReplacesTheDefaultOneRowPerKey) {
    EXPECT_EQ(s().setting("theme", "B"), "B");
    s().set_setting("theme", "C");
    EXPECT_EQ(s().setting("theme", "B"), "C");
    s().set_setting("theme", "A");
    EXPECT_EQ(s().setting("theme", "B"), "A");
    EXPECT_EQ(count("SELECT count(*) FROM settings"), 1);
    EXPECT_EQ(s().initial_password(), "lotus");
}

TEST_F(SettingsTest, NonTextValueOrDatabaseErrorGivesTheDefault) {
    exec("INSERT INTO settings(k, v) VALUES('port', X'434F4D32')");
    EXPECT_EQ(s().setting("port", "COM1"), "COM1");
    exec("DROP TABLE settings");
    EXPECT_EQ(s().setting("port", "COM1"), "COM1");
    s().set_setting("port", "COM3");  // dropped without a trace
    EXPECT_EQ(s().setting("port", "COM1"), "COM1");
}

}  // namespace
}  // namespace pomi::test
