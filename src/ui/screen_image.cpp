/*
 * Turns a screenshot held as top-down RGBA rows into the bytes of a 24-bit BMP and writes them to
 * a file. encode_bmp fills a zeroed buffer with the 54-byte header through the little-endian
 * helpers, then copies the pixels in bottom-up row order; write_bmp hands the whole buffer to the
 * platform file writer as one byte string.
 */
#include "ui/screen_image.h"

#include <string_view>

#include "platform/durable_file.h"

namespace pomi {
namespace {

// Stores the low 16 bits of v at `at` and `at + 1`, low byte first; out must already hold both
// bytes.
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    put16(out, at, v & 0xFFFF);
    put16(out, at + 2, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> encode_bmp(const ScreenImage& image) {
    const std::size_t w = image.width > 0 ? static_cast<std::size_t>(image.width) : 0;
    const std::size_t h = image.height > 0 ? static_cast<std::size_t>(image.height) : 0;
    // Each row is rounded up to 4 bytes: a width of 5 gives 15 bytes, and (15 + 3) / 4 * 4 = 16.
    const std::size_t row = (3 * w + 3) / 4 * 4;
    std::vector<std::uint8_t> out(54 + row * h, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<std::uint32_t>(row * h + 54));
    put32(out, 10, 54);
    put32(out, 14, 40);
    put32(out, 18, static_cast<std::uint32_t>(w));
    put32(out, 22, static_cast<std::uint32_t>(h));
    put16(out, 26, 1);
    put16(out, 28, 24);
    put32(out, 34, static_cast<std::uint32_t>(row * h));
    put32(out, 38, 2835);
    put32(out, 42, 2835);
    if (image.rgba.size() < w * h * 4) return out;  // no pixels to copy: rows stay black
    for (std::size_t y = 0; y < h; ++y) {
        // Output row y takes source row h - 1 - y, so the file starts with the image's bottom row;
        // each pixel turns R,G,B,A into B,G,R and drops alpha.
        const std::uint8_t* src = image.rgba.data() + (h - 1 - y) * w * 4;
        std::uint8_t* dst = out.data() + 54 + y * row;
        for (std::size_t x = 0; x < w; ++x) {
            dst[3 * x] = src[4 * x + 2];
            dst[3 * x + 1] = src[4 * x + 1];
            dst[3 * x + 2] = src[4 * x];
        }
    }
    return out;
}

bool write_bmp(const std::filesystem::path& path, const ScreenImage& image) {
    const std::vector<std::uint8_t> bytes = encode_bmp(image);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return platform::write_file_replacing(path, text).has_value();
}

}  // namespace pomi
