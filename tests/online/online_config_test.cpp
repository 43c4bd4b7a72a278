/*
 * Checks two parsers of the online configuration. ed25519_key_from_hex takes exactly 64 hex digits
 * of either case and nothing else, and origin_is_https takes only a lower-case https scheme
 * followed by a host.
 */
#include "online/online_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pomi {
namespace {

TEST(OnlineConfig, KeysAreReadFromExactly64HexDigits) {
    const std::string digits = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
    const std::optional<Ed25519Key> key = ed25519_key_from_hex(digits);
    ASSERT_TRUE(key);
    EXPECT_EQ((*key)[0], 0x00);
    EXPECT_EQ((*key)[5], 0x55);
    // Byte 15 comes from lower-case "ff" and byte 31 from upper-case "FF"; both read as 0xff.
    EXPECT_EQ((*key)[15], 0xff);
    EXPECT_EQ((*key)[31], 0xff);
    // Besides empty text, the bad values are 63 or 65 digits, or 64 characters that include a
    // space, a 'g' or a '-'.
    for (const std::string& bad : {std::string(), digits.substr(1), digits + "0", " " + digits.substr(1),
                                   digits.substr(0, 63) + "g", digits.substr(0, 62) + "-1"})
        EXPECT_FALSE(ed25519_key_from_hex(bad)) << bad;
}

TEST(OnlineConfig, OnlyHttpsOriginsWithAHostAreUsed) {
    EXPECT_TRUE(origin_is_https("https://127.0.0.1:8443"));
    for (const char* origin : {"http://example.com", "https://", "HTTPS://example.com", "", "ftp://x"})
        EXPECT_FALSE(origin_is_https(origin)) << origin;
}

}  // namespace
}  // namespace pomi
