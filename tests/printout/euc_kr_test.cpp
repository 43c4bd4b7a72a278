// The EUC-KR encoder: code page 949 repertoire, references for the rest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/src/text.h"
#include "platform/charset_encoder.h"
#include "printout/euc_kr.h"

namespace pomi {
namespace {

std::string encode(std::string_view text) {
    auto bytes = encode_euc_kr(text);
    EXPECT_TRUE(bytes.has_value()) << bytes.error().text();
    return bytes.value_or("");
}

// Every code point but the surrogates, as Python's cp949 codec writes them.
constexpr const char* kPythonCp949 =
    "import sys; sys.stdout.buffer.write(''.join(chr(c) for c in range(0x110000) "
    "if not 0xD800 <= c <= 0xDFFF).encode('cp949', 'xmlcharrefreplace'))";

TEST(EucKr, KnownCodes) {
    const struct {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"A 1~", "A 1~"},
        {"가", "\xB0\xA1"},
        {"각", "\xB0\xA2"},
        {"힣", "\xC6\x52"},         // last syllable, extension area
        {"똠", "\x8C\x63"},         // missing from glibc's plain EUC-KR table
        {"ㄱ", "\xA4\xA1"},
        {"·", "\xA1\xA4"},
        {"―", "\xA1\xAA"},          // U+2015
        {"€", "\xA2\xE6"},
        {"￦", "\xA3\xDC"},         // fullwidth won sign
        {"₩", "&#8361;"},           // the won sign itself has no code
        {"—", "&#8212;"},           // em dash
        {"😀", "&#128512;"},        // full code point, not surrogate halves
        {"\u0080", "&#128;"},
        {"\U000E0041", "&#917569;"},  // a tag character, which iconv would drop
        {"입차 12:30", "\xC0\xD4\xC2\xF7 12:30"},
    };
    for (const auto& c : cases) EXPECT_EQ(encode(c.text), c.bytes) << c.text;
}

TEST(EucKr, MalformedUtf8BecomesReplacementCharacter) {
    EXPECT_EQ(encode("A\xFF" "B"), "A&#65533;B");
    EXPECT_EQ(encode("\xC0\xAF"), "&#65533;&#65533;");  // overlong "/"
    EXPECT_EQ(encode(std::string_view("\x00x", 2)), std::string_view("\x00x", 2));
}

TEST(EucKr, ConverterThatCannotOpenIsAnError) {
    auto converter = platform::CharsetEncoder::open("POMI-NO-SUCH-CHARSET");
    ASSERT_FALSE(converter.has_value());
    EXPECT_FALSE(converter.error().text().empty());
    EXPECT_EQ(euc_kr_open_error("x"), "인쇄 글자 변환기(CP949)를 열지 못했어요: x");
}

// Python's cp949 codec is an implementation independent of glibc and of Windows;
// its output for every code point, with references for the unencodable ones,
// must be ours byte for byte. Under Wine there is no Python: scripts/windows has
// the host's python3 write that output to the file POMI_CP949_TABLE names.
TEST(EucKr, EveryCodePointMatchesPythonCp949) {
    std::string expected;
    if (const char* table = std::getenv("POMI_CP949_TABLE")) {
        std::ifstream in(table, std::ios::binary);
        ASSERT_TRUE(in) << "POMI_CP949_TABLE names " << table << ", which cannot be read";
        expected.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
#ifdef _WIN32
        GTEST_SKIP() << "no Python here: set POMI_CP949_TABLE to the output of python3 -c \"" << kPythonCp949 << "\"";
#else
        FILE* pipe = ::popen((std::string("python3 -c \"") + kPythonCp949 + "\"").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) expected.append(buffer, n);
        ASSERT_EQ(::pclose(pipe), 0) << "python3 with its cp949 codec is needed for this test";
#endif
    }

    auto encoder = EucKrEncoder::open();
    ASSERT_TRUE(encoder.has_value()) << encoder.error().text();
    std::size_t offset = 0;
    int mismatches = 0;
    for (char32_t cp = 0; cp < 0x110000 && mismatches < 10; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
#ifdef _WIN32
        // Windows' code page 949 gives the private-use characters the rows of
        // its user-defined characters, which Python's table leaves out (it
        // writes a reference): such a character is not printed text anyway.
        if (cp >= 0xE000 && cp <= 0xF8FF) {
            const std::string reference = "&#" + std::to_string(static_cast<unsigned>(cp)) + ";";
            if (expected.compare(offset, reference.size(), reference) == 0) {
                offset += reference.size();
                continue;
            }
        }
#endif
        std::string utf8;
        append_utf8(utf8, cp);
        std::string ours;
        encoder->append(ours, utf8);
        if (expected.compare(offset, ours.size(), ours) != 0) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp) << " differs";
            ++mismatches;
            break;  // offsets no longer line up
        }
        offset += ours.size();
    }
    EXPECT_EQ(offset, expected.size());
}

}  // namespace
}  // namespace pomi
