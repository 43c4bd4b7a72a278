// What reaches the paper when names are long or print wider than they look: every
// line, read back from the rendered bytes as the printer counts columns, stays
// within 42; no name is cut; figures that give way to a name end at column 42.
#include <gtest/gtest.h>

#include <functional>

#include "core/src/clock.h"
#include "core/src/text.h"
#include "core/src/typed_limits.h"
#include "printout/car_layouts.h"
#include "printout/closing_layouts.h"
#include "printout/columns.h"
#include "printout/escpos.h"
#include "printout/euc_kr.h"
#include "printout_text.h"

namespace pomi {
namespace {

using testing::kDashes;
using testing::lines_of;
using testing::spaces;

// One line as the printer receives it: the text bytes after the line's mode commands.
struct PaperLine {
    std::string bytes;
    bool double_size = false;
};

// The lines of a rendered job: "ESC @ FS &", then per line "ESC a n ESC ! n FS ! n",
// the text and LF, then the closing commands.
std::vector<PaperLine> paper_lines(const std::string& job) {
    std::vector<PaperLine> lines;
    std::size_t at = 4;
    while (at + 9 <= job.size() && job[at] == '\x1B' && job[at + 1] == 'a') {
        const std::size_t end = job.find('\n', at + 9);
        if (end == std::string::npos) break;
        lines.push_back({job.substr(at + 9, end - at - 9), (job[at + 5] & 0x30) != 0});
        at = end + 1;
    }
    return lines;
}

// Columns as the printer counts them: a byte below 0x80 one, a lead byte and its
// trail byte together two.
std::size_t paper_columns(const std::string& bytes) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) ++i, ++columns;
        ++columns;
    }
    return columns;
}

std::string cp949(std::string_view text) {
    auto bytes = encode_euc_kr(text);
    EXPECT_TRUE(bytes.has_value()) << bytes.error().text();
    return bytes.value_or("");
}

std::string without_spaces(std::string text) {
    std::erase(text, ' ');  // never a trail byte in code page 949
    return text;
}

// Every plain line within 42 columns and each name whole on the paper (read over
// line ends and padding).
void expect_on_paper(const Printout& printout, const std::vector<std::string>& names, const char* what) {
    auto job = render_escpos(printout);
    ASSERT_TRUE(job.has_value()) << job.error().text();
    std::string paper;
    for (const PaperLine& line : paper_lines(*job)) {
        if (!line.double_size) {
            EXPECT_LE(paper_columns(line.bytes), kLineColumns) << what << ": " << line.bytes;
        }
        paper += line.bytes;
    }
    for (const std::string& name : names) {
        EXPECT_NE(without_spaces(paper).find(without_spaces(cp949(name))), std::string::npos) << what << ": " << name;
    }
}

// 20 syllables, the most a store name may have: 40 columns.
std::string longest_name() {
    std::string name;
    for (int i = 0; i < 4; ++i) name += "포미빌딩";
    name += "지하식당";
    EXPECT_EQ(char_count(name), kMaxNameChars);
    return name;
}

// 20 characters without an EUC-KR code: each prints as "&#233;", 120 columns.
std::string referenced_name() {
    std::string name;
    for (std::size_t i = 0; i < kMaxNameChars; ++i) name += "é";
    return name;
}

const ShopTexts kShop{"포미 주차장", ""};

Park car_of(std::string store, std::string discount) {
    Park p;
    p.id = 12345;
    p.last4 = "1234";
    p.plate = "12가1234";
    p.status = ParkStatus::Out;
    p.store_name = std::move(store);
    p.loc_short = "지하이층주차장동편";
    p.in_at = "2026-12-14 10:09:00";
    p.out_at = "2026-12-14 18:40:00";
    p.park_min = 511;
    p.fee_base = 2000;
    p.fee_extra = 10'000'000;
    p.discount_amt = 2000;
    p.fee_after = 10'000'000;
    p.full_discount = true;
    p.discounts = {{discount, false, 90}, {discount, true, 0}};
    return p;
}

StoreSummary store_of(std::string name) {
    StoreSummary s;
    s.name = std::move(name);
    s.in_cnt = 1234;
    s.out_cnt = 1230;
    s.discount_amt = 12'345'000;
    s.fee_after = 98'765'000;
    return s;
}

class LongNames : public ::testing::Test {
protected:
    void SetUp() override { clock::set_fixed(*clock::wall_from_local("2026-12-14 23:10:44")); }
    void TearDown() override { clock::use_system(); }
};

TEST_F(LongNames, EveryLayoutKeeps42PrintedColumnsAndEveryNameWhole) {
    const std::vector<std::string> names = {
        longest_name(),
        referenced_name(),
        "포미빌딩 1층 카페",
        "빵·커피×케이크 Ω공방",  // "·", "×", "Ω": two bytes each, two columns on paper
        "Café 1층 Ω·뜰",       // a reference beside two-byte codes
    };
    for (const std::string& name : names) {
        const Park car = car_of(name, name);
        const std::vector<Park> cars{car, car};
        const std::vector<std::string> whole{name};
        expect_on_paper(layout_entry_ticket(car, kShop), whole, "ticket");
        expect_on_paper(layout_receipt(car, kShop, true), whole, "receipt");
        expect_on_paper(layout_park_list("2026-12-14", cars, kShop), {}, "park list");
        expect_on_paper(layout_closing_summary("2026-12-14", {store_of(name)}, cars, cars, cars, true, 2, kShop), whole,
                        "day summary");
        expect_on_paper(layout_period_summary("월 마감", "2026년 12월", {store_of(name)}, {}, kShop), whole,
                        "period summary");
        expect_on_paper(layout_entry_ticket(car, ShopTexts{name + name, name + "\n" + name + name}), {name + name},
                        "shop texts");
    }
}

TEST_F(LongNames, TwoStoresWithOneBeginningPrintTheirOwnRows) {
    const auto day = lines_of(layout_closing_summary(
        "2026-12-14", {store_of("포미빌딩 1층 카페"), store_of("포미빌딩 1층 약국")}, {}, {}, {}, false, 0, kShop));
    // 17 columns in a 12-column place: the name on its line, the figures below in their columns.
    const std::string figures = " 1234/1230 12,345,000  98,765,000";
    EXPECT_EQ(day[5], "L-- 포미빌딩 1층 카페");
    EXPECT_EQ(day[6], "L-- " + spaces(42 - figures.size()) + figures);
    EXPECT_EQ(day[7], "L-- 포미빌딩 1층 약국");
    EXPECT_EQ(day[8], day[6]);
}

TEST_F(LongNames, StoreColumnCountsPrintedColumns) {
    const std::string figures = spaces(5) + "3/2" + spaces(5) + "1,000" + spaces(7) + "5,000";
    const struct {
        const char* name;
        std::vector<std::string> rows;
    } cases[] = {
        {"공예관", {"L-- 공예관" + spaces(6) + figures}},
        {"빵·커피", {"L-- 빵·커피" + spaces(4) + figures}},  // 8 columns on paper, 7 if "·" were one
        {"빵·커피 공방", {"L-- 빵·커피 공방", "L-- " + spaces(12) + figures}},  // 13: wider than its 12
    };
    for (const auto& c : cases) {
        StoreSummary s = store_of(c.name);
        s.in_cnt = 3;
        s.out_cnt = 2;
        s.discount_amt = 1000;
        s.fee_after = 5000;
        const auto day = lines_of(layout_closing_summary("2026-12-14", {s}, {}, {}, {}, false, 0, kShop));
        EXPECT_EQ(std::vector<std::string>(day.begin() + 5, day.begin() + 5 + c.rows.size()), c.rows) << c.name;
    }
}

TEST_F(LongNames, NamesTooLongForTheirRowGoOnTheirOwnLines) {
    const std::string name = longest_name();
    const Park car = car_of(name, name);
    const auto ticket = lines_of(layout_entry_ticket(car, kShop));
    EXPECT_EQ(ticket[5], "L-- 매장");
    EXPECT_EQ(ticket[6], "L--   " + name);
    EXPECT_EQ(ticket[7], "L-- 위치" + spaces(20) + "지하이층주차장동편");

    const auto receipt = lines_of(layout_receipt(car, kShop, false));
    EXPECT_EQ(receipt[6], "L-- 매장");
    EXPECT_EQ(receipt[7], "L--   " + name);
    // "  · " and the name are 45 columns: the bullet, the whole name, then the
    // minutes and "(전액)", bracket and all, below.
    EXPECT_EQ(receipt[15], "L--   ·");
    EXPECT_EQ(receipt[16], "L-- " + name);
    EXPECT_EQ(receipt[17], "L-- " + spaces(32) + "1시간 30분");
    EXPECT_EQ(receipt[20], "L-- " + spaces(36) + "(전액)");

    const auto day = lines_of(layout_closing_summary("2026-12-14", {store_of(name)}, {car}, {}, {}, false, 0, kShop));
    EXPECT_EQ(day.at(13), "L--  1234 티켓12345");
    EXPECT_EQ(day.at(14), "L-- " + name);
    EXPECT_EQ(day.at(15), "L-- " + spaces(37) + "10:09");

    const auto period = lines_of(layout_period_summary("월 마감", "2026년 12월", {store_of(name)}, {}, kShop));
    EXPECT_EQ(period[3], "L-- " + name);
    EXPECT_EQ(period[4], "L-- " + spaces(23) + "1230대 98,765,000원");

    // 120 columns of references: three lines of whole references, none split.
    const auto referenced = lines_of(layout_entry_ticket(car_of(referenced_name(), ""), kShop));
    std::string seven;
    for (int i = 0; i < 7; ++i) seven += "é";
    EXPECT_EQ(referenced[6], "L-- " + seven);
    EXPECT_EQ(referenced[7], "L-- " + seven);
    EXPECT_EQ(referenced[8], "L-- " + spaces(42 - 36) + first_chars(seven, 6));
}

// Rows with a name beside other things: a name that fits a line prints whole on a
// line of its own rather than broken where the row runs out.
TEST_F(LongNames, ANameThatFitsALineIsNeverBroken) {
    std::string syllables19;
    for (int i = 0; i < 19; ++i) syllables19 += "가";
    const std::string digits_at_end = first_chars(syllables19, 14) + "123456";  // 34 columns
    const struct {
        const char* what;
        std::function<Printout()> layout;
        std::size_t from;
        std::vector<std::string> lines;
    } cases[] = {
        {"parked car, name ending in digits",
         [&] {
             Park car = car_of(digits_at_end, "");
             car.id = 4;
             car.last4 = "1003";
             return layout_closing_summary("2026-12-14", {}, {}, {}, {car}, false, 0, kShop);
         },
         10,
         {"LB- 아직 주차 중 1대", "L--  1003 티켓4", "L-- " + digits_at_end, "L-- " + spaces(37) + "10:09"}},
        {"parked car, name that fits beside it",
         [&] {
             Park car = car_of(first_chars(syllables19, 12), "");
             car.id = 4;
             return layout_closing_summary("2026-12-14", {}, {}, {}, {car}, false, 0, kShop);
         },
         11,
         {"L--  1234 티켓4 " + first_chars(syllables19, 12) + " 10:09"}},  // 42 columns
        {"19-syllable voucher",
         [&] {
             Park car = car_of("공예관", "");
             car.discounts = {{syllables19, false, 90}};
             return layout_receipt(car, kShop, false);
         },
         14,
         {"L--   ·", "L-- " + syllables19, "L-- " + spaces(32) + "1시간 30분", kDashes}},
        {"18-syllable voucher: bullet and name fill 41 columns",
         [&] {
             Park car = car_of("공예관", "");
             car.discounts = {{first_chars(syllables19, 18), true, 0}};
             return layout_receipt(car, kShop, false);
         },
         14,
         {"L--   · " + first_chars(syllables19, 18), "L-- " + spaces(36) + "(전액)", kDashes}},
        {"park list, three references wider than the store column",
         [&] {
             Park car = car_of("éééé", "");
             car.fee_after = 3000;
             return layout_park_list("2026-12-14", {car}, kShop);
         },
         5,
         {"L-- 1234  é  10:09-18:40       전액 3,000"}},
        {"park list, three two-column characters",
         [&] {
             Park car = car_of("빵·커피", "");
             car.fee_after = 3000;
             return layout_park_list("2026-12-14", {car}, kShop);
         },
         5,
         {"L-- 1234  빵·커  10:09-18:40       전액 3,000"}},
        {"park list, two characters fit 7 columns",
         [&] {
             Park car = car_of("Aé공예관", "");
             car.fee_after = 3000;
             return layout_park_list("2026-12-14", {car}, kShop);
         },
         5,
         {"L-- 1234  Aé 10:09-18:40       전액 3,000"}},
    };
    for (const auto& c : cases) {
        const Printout printout = c.layout();
        expect_on_paper(printout, {}, c.what);
        const auto lines = lines_of(printout);
        ASSERT_GE(lines.size(), c.from + c.lines.size()) << c.what;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + c.from, lines.begin() + c.from + c.lines.size()), c.lines)
            << c.what;
    }
}

TEST_F(LongNames, VoucherNameThatSaysItsMinutesIsNotRepeated) {
    Park car = car_of("공예관", "");
    car.discounts = {{"할인권 1시간", false, 60}, {"할인권 11시간", false, 60}, {"1시간", false, 60}};
    const auto receipt = lines_of(layout_receipt(car, kShop, false));
    EXPECT_EQ(receipt[14], "L--   · 할인권 1시간");
    EXPECT_EQ(receipt[15], "L--   · 할인권 11시간 1시간");
    EXPECT_EQ(receipt[16], "L--   · 1시간");
}

}  // namespace
}  // namespace pomi
