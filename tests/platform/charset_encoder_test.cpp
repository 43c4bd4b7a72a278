// Code page 949 one character at a time, with no look-alike for what it lacks.
#include "platform/charset_encoder.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pomi::platform {
namespace {

TEST(CharsetEncoder, Cp949GivesItsCodesAndNothingForCharactersItLacks) {
    Result<CharsetEncoder> encoder = CharsetEncoder::open("CP949");
    ASSERT_TRUE(encoder) << encoder.error().text();
    const struct {
        char32_t code_point;
        std::string bytes;
    } cases[] = {
        {U'A', "A"},
        {U'가', "\xB0\xA1"},
        {U'똠', "\x8C\x63"},  // beyond EUC-KR's 2,350 syllables
        {U'€', "\xA2\xE6"},
        {U'·', "\xA1\xA4"},
        // No code: no best-fit substitute such as 'A' for 'À'.
        {U'À', ""},
        {U'\U0001F600', ""},
        {char32_t{0xD800}, ""},
        {char32_t{0x110000}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(encoder->encode(c.code_point), c.bytes) << std::hex << static_cast<std::uint32_t>(c.code_point);
}

}  // namespace
}  // namespace pomi::platform
