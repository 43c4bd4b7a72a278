// The ESC/POS byte stream of a printout.
#include <gtest/gtest.h>

#include "printout/escpos.h"

namespace pomi {
namespace {

using namespace std::string_literals;

const std::string kStart = "\x1B\x40\x1C\x26"s;
const std::string kEnd = "\x1B\x21\x00\x1C\x21\x00\x1B\x64\x04\x1D\x56\x42\x00"s;

std::string render(const Printout& printout) {
    auto bytes = render_escpos(printout);
    EXPECT_TRUE(bytes.has_value()) << bytes.error();
    return bytes.value_or("");
}

TEST(RenderEscpos, EmptyPrintoutIsStartAndEnd) {
    EXPECT_EQ(render({}), kStart + kEnd);
    EXPECT_EQ(render({}).size(), 17u);
}

TEST(RenderEscpos, ModesPerLine) {
    const struct {
        PrintLine line;
        std::string bytes;
    } cases[] = {
        {{"", 0, false, false}, "\x1B\x61\x00\x1B\x21\x00\x1C\x21\x00\x0A"s},
        {{"AB", 1, true, true}, "\x1B\x61\x01\x1B\x21\x38\x1C\x21\x0C\x41\x42\x0A"s},
        {{"A", 0, true, false}, "\x1B\x61\x00\x1B\x21\x08\x1C\x21\x00\x41\x0A"s},
        {{"A", 0, false, true}, "\x1B\x61\x00\x1B\x21\x30\x1C\x21\x0C\x41\x0A"s},
        {{"A", 2, false, false}, "\x1B\x61\x02\x1B\x21\x00\x1C\x21\x00\x41\x0A"s},  // align byte as given
    };
    for (const auto& c : cases) EXPECT_EQ(render({c.line}), kStart + c.bytes + kEnd) << c.line.text;
}

TEST(RenderEscpos, SmallReceiptGoldenBytes) {
    const Printout printout = {
        {"영 수 증", 1, true, true},
        {"매장 A·B", 0, false, false},
        {"받은 돈 1,000원 😀", 0, true, false},
    };
    const std::string expected = kStart +
        // centred, bold, double size: 영 수 증
        "\x1B\x61\x01\x1B\x21\x38\x1C\x21\x0C" "\xBF\xB5 \xBC\xF6 \xC1\xF5\x0A"s +
        // left, plain: 매장 A·B
        "\x1B\x61\x00\x1B\x21\x00\x1C\x21\x00" "\xB8\xC5\xC0\xE5 A\xA1\xA4" "B\x0A"s +
        // left, bold, an emoji as a reference
        "\x1B\x61\x00\x1B\x21\x08\x1C\x21\x00" "\xB9\xDE\xC0\xBA \xB5\xB7 1,000\xBF\xF8 &#128512;\x0A"s +
        kEnd;
    EXPECT_EQ(render(printout), expected);
}

}  // namespace
}  // namespace pomi
