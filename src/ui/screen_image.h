#pragma once
// A screenshot of the window and its BMP file.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace pomi {

// Pixels as the window delivers them: rows from the top, four bytes per pixel
// (red, green, blue, alpha).
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The 24-bit uncompressed BMP file of an image: a 54-byte header, then the rows
// from the bottom up, each pixel as blue, green, red, each row padded with zero
// bytes to a multiple of 4.
std::vector<std::uint8_t> encode_bmp(const ScreenImage& image);

// Writes the BMP of `image` to `path` as a new file for the owner alone,
// placed whole, replacing any file there (a link at the name is replaced
// itself, never written through). False on failure.
bool write_bmp(const std::filesystem::path& path, const ScreenImage& image);

}  // namespace pomi
