// Screenshots as 24-bit BMP files.
#include "ui/screen_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include "tests/support/temp_dir.h"

namespace pomi {
namespace {

// Reads a little-endian 32-bit field; the top byte is widened first so that shifting a byte of 128
// or more by 24 stays unsigned.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(Bmp, HeaderFieldsFollowTheImage) {
    struct Case {
        int w, h;
        std::uint32_t row;
    };
    // `row` is 3 bytes a pixel rounded up to a multiple of 4: width 5 gives 15, padded to 16;
    // width 1 gives 3, padded to 4.
    for (const Case& c : {Case{1, 1, 4}, Case{4, 2, 12}, Case{5, 3, 16}, Case{1600, 900, 4800}}) {
        ScreenImage image{c.w, c.h, std::vector<std::uint8_t>(static_cast<std::size_t>(c.w * c.h * 4), 7)};
        const std::vector<std::uint8_t> b = encode_bmp(image);
        // 54 is the 14-byte file header plus the 40-byte info header, so 5 x 3 gives 54 + 16 * 3 =
        // 102 bytes.
        ASSERT_EQ(b.size(), 54 + c.row * c.h);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(u32(b, 2), 54 + c.row * c.h);
        EXPECT_EQ(u32(b, 6), 0u);
        EXPECT_EQ(u32(b, 10), 54u);
        EXPECT_EQ(u32(b, 14), 40u);
        EXPECT_EQ(u32(b, 18), static_cast<std::uint32_t>(c.w));
        // A positive height marks the rows as stored bottom-up.
        EXPECT_EQ(u32(b, 22), static_cast<std::uint32_t>(c.h));
        EXPECT_EQ(u16(b, 26), 1);
        EXPECT_EQ(u16(b, 28), 24);
        // No compression; the fields that follow are the pixel data size, the resolution in pixels
        // per metre, and zero colour-table counts.
        EXPECT_EQ(u32(b, 30), 0u);
        EXPECT_EQ(u32(b, 34), c.row * c.h);
        EXPECT_EQ(u32(b, 38), 2835u);
        EXPECT_EQ(u32(b, 42), 2835u);
        EXPECT_EQ(u32(b, 46), 0u);
        EXPECT_EQ(u32(b, 50), 0u);
    }
}

TEST(Bmp, RowsGoBottomUpAsBlueGreenRedPaddedWithZeros) {
    // Two rows of one pixel: top red-ish, bottom blue-ish; alpha is dropped.
    ScreenImage image{1, 2, {10, 20, 30, 255, 40, 50, 60, 128}};
    const std::vector<std::uint8_t> b = encode_bmp(image);
    ASSERT_EQ(b.size(), 54u + 8u);
    // The bottom pixel comes first with its channels reversed and one zero pad byte, then the top
    // one; neither alpha is written.
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 54, b.end()),
              (std::vector<std::uint8_t>{60, 50, 40, 0, 30, 20, 10, 0}));

    // Width 4: 12 bytes a row, no padding.
    ScreenImage wide{4, 1, {}};
    for (int i = 0; i < 4; ++i) wide.rgba.insert(wide.rgba.end(), {std::uint8_t(i), 1, 2, 3});
    const std::vector<std::uint8_t> w = encode_bmp(wide);
    // Pixel i (i, 1, 2, 3) is written as 2, 1, i.
    EXPECT_EQ(std::vector<std::uint8_t>(w.begin() + 54, w.end()),
              (std::vector<std::uint8_t>{2, 1, 0, 2, 1, 1, 2, 1, 2, 2, 1, 3}));
}

TEST(Bmp, WritingReplacesAnOlderFile) {
    const std::filesystem::path path = test::unique_temp_path("pomi-bmp-test").replace_extension(".bmp");
    { std::ofstream(path) << std::string(10000, 'x'); }
    ASSERT_TRUE(write_bmp(path, ScreenImage{2, 2, std::vector<std::uint8_t>(16, 1)}));
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.size(), 54u + 16u);
    std::filesystem::remove(path);
    // A folder that does not exist makes the write report failure.
    EXPECT_FALSE(write_bmp("/nonexistent-folder/x.bmp", ScreenImage{1, 1, std::vector<std::uint8_t>(4)}));
}

}  // namespace
}  // namespace pomi
