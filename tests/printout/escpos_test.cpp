// The ESC/POS byte stream of a printout.
#include <gtest/gtest.h>

#include "core/src/clock.h"
#include "printout/car_layouts.h"
#include "printout/escpos.h"
#include "tests/support/fixed_clock.h"

namespace pomi {
namespace {

using namespace std::string_literals;

const std::string kStart = "\x1B\x40\x1C\x26"s;
const std::string kEnd = "\x1B\x21\x00\x1C\x21\x00\x1B\x64\x04\x1D\x56\x42\x00"s;

std::string render(const Printout& printout) {
    auto bytes = render_escpos(printout);
    EXPECT_TRUE(bytes.has_value()) << bytes.error().text();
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

TEST(RenderEscpos, ControlCharactersInTextsAreDropped) {
    const struct {
        std::string inside;
        std::string kept;  // what of it reaches the paper
    } cases[] = {
        {"\x1Bp\x00\x19"s, "p"},           // ESC p 0 25: the cash-drawer kick
        {"\x1D" "V\x41\x00"s, "VA"},       // GS V: cut
        {"\x1C" "&"s, "&"},                 // FS &
        {"\x00\r\n\t\x07\x1F"s, ""},       // NUL, CR, LF, tab, bell, unit separator
        {"\x7F", ""},                       // DEL
        {"\u0080\u009B\u009F", ""},         // C1 controls (U+009B is CSI)
        {"\u00B7", "\xA1\xA4"},              // Latin-1 letters past the controls are text
        {"\x9B", "&#65533;"},                // a stray byte is not UTF-8: a replacement, never the raw byte
    };
    for (const auto& c : cases) {
        const std::string plain = render({{"A", 0, false, false}});
        std::string expected = plain;
        expected.insert(plain.find("A\n") + 1, c.kept);
        EXPECT_EQ(render({{"A" + c.inside, 0, false, false}}), expected) << ::testing::PrintToString(c.inside);
    }
}

// The lines of an ESC/POS stream as render_escpos writes it: false when the
// stream holds any command other than the framing, the three mode commands of
// each line and the line end, or a control byte inside a text.
bool only_layout_commands(const std::string& stream, std::size_t& lines) {
    if (!stream.starts_with(kStart) || !stream.ends_with(kEnd)) return false;
    std::string_view rest(stream);
    rest = rest.substr(kStart.size(), rest.size() - kStart.size() - kEnd.size());
    lines = 0;
    while (!rest.empty()) {
        if (rest.size() < 10 || rest[0] != '\x1B' || rest[1] != 'a' || rest[3] != '\x1B' || rest[4] != '!' ||
            rest[6] != '\x1C' || rest[7] != '!')
            return false;
        const std::size_t end = rest.find('\n', 9);
        if (end == std::string_view::npos) return false;
        for (const char c : rest.substr(9, end - 9))
            if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') return false;
        rest.remove_prefix(end + 1);
        ++lines;
    }
    return true;
}

TEST(RenderEscpos, StoredTextsCannotCarryPrinterCommands) {
    FixedClock fixed("2024-03-05 11:40:09");
    const std::string kick = "\x1Bp\x00\x19\xFA"s;
    Park car;
    car.id = 7;
    car.last4 = "1234";
    car.plate = "12가" + kick + "1234";
    car.status = ParkStatus::Out;
    car.store_name = "공예\x1D" "V\x42\x00관"s;
    car.loc_short = "B1\r\n\x1B@";
    car.in_at = "2024-03-05 09:07:33";
    car.out_at = "2024-03-05 11:37:10";
    car.park_min = 150;
    car.discount_amt = 1000;
    car.fee_after = 2000;
    car.discounts = {{"영수증\u009B" "5i", false, 60}};
    const ShopTexts shop{"포미\x7F주차장" + kick, "전화\x1B\x21\x30 02\n주소\u0085 서울"};

    for (const Printout& printout : {layout_receipt(car, shop, false), layout_entry_ticket(car, shop)}) {
        const std::string stream = render(printout);
        std::size_t lines = 0;
        EXPECT_TRUE(only_layout_commands(stream, lines)) << ::testing::PrintToString(stream);
        EXPECT_EQ(lines, printout.size());
        EXPECT_EQ(stream.find("\x1Bp"), std::string::npos);
    }
}

}  // namespace
}  // namespace pomi
