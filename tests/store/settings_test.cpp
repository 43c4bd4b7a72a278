/*
 * Checks that a saved setting replaces the caller's default and keeps one row per key, and that a
 * non-text value or a missing table falls back to the default.
 */
#include "store_fixture.h"

namespace pomi::test {
namespace {

using SettingsTest = StoreTest;

TEST_F(SettingsTest, StoredValueReplacesTheDefaultOneRowPerKey) {
    EXPECT_EQ(s().setting("theme", "B"), "B");
    ASSERT_TRUE(s().set_setting("theme", "C").has_value());
    EXPECT_EQ(s().setting("theme", "B"), "C");
    ASSERT_TRUE(s().set_setting("theme", "A").has_value());
    EXPECT_EQ(s().setting("theme", "B"), "A");
    // Two saves of one key left a single row.
    EXPECT_EQ(count("SELECT count(*) FROM settings"), 1);
    EXPECT_EQ(s().initial_password(), "lotus");
}

TEST_F(SettingsTest, NonTextValueOrDatabaseErrorGivesTheDefaultAndASaveErrorIsReported) {
    // A blob value is not text, so the read returns the default.
    exec("INSERT INTO settings(k, v) VALUES('port', X'434F4D32')");
    EXPECT_EQ(s().setting("port", "COM1"), "COM1");
    // With the table gone, reads still return the default and saving fails with SQLite's message.
    exec("DROP TABLE settings");
    EXPECT_EQ(s().setting("port", "COM1"), "COM1");
    auto saved = s().set_setting("port", "COM3");
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error().text(), "설정을 저장하지 못했어요: no such table: settings");
    EXPECT_EQ(s().setting("port", "COM1"), "COM1");
}

}  // namespace
}  // namespace pomi::test
