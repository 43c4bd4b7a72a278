/*
 * Defines the three built-in palettes and looks one up by index. Each entry holds a code, a
 * display name, sixteen colours listed in Slot order, and a flag marking it dark.
 */
#include "ui/theme_palette.h"

namespace pomi {
namespace {

// Packs 0xRRGGBB as an opaque colour, the same packing rgb_color in theme.h uses.
constexpr ImU32 rgb(std::uint32_t hex) {
    return IM_COL32((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, 0xFF);
}

}  // namespace

// Slots in order: background, surface, control, border, text, weak_text, accent,
// on_accent, good, bad, display, display_text, display_dim, bar, bar_text, highlight.
const std::array<ThemePalette, 3> kThemePalettes = {{
    {"B", "영수증",
     {rgb(0xF3F5F7), rgb(0xFFFFFF), rgb(0xEEF1F3), rgb(0xDFE3E7), rgb(0x15191E), rgb(0x5A636D),
      rgb(0x0F7D73), rgb(0xFFFFFF), rgb(0x1D7A46), rgb(0xB93C0C), rgb(0xFFFFFF), rgb(0x15191E),
      rgb(0xC9CED4), rgb(0xFFFFFF), rgb(0x15191E), rgb(0xFFF3D6)},
     false},
    {"C", "표지판",
     {rgb(0xE9EEF5), rgb(0xFFFFFF), rgb(0xF2F5F9), rgb(0xCFD8E4), rgb(0x0B1A2E), rgb(0x46566C),
      rgb(0x0A4FB4), rgb(0xFFFFFF), rgb(0x0F7A3D), rgb(0xB8320F), rgb(0x0A4FB4), rgb(0xFFFFFF),
      rgb(0x6F97D6), rgb(0x0A4FB4), rgb(0xFFFFFF), rgb(0xFFF1CC)},
     false},
    {"A", "관제판",
     {rgb(0x0F1622), rgb(0x16202F), rgb(0x1D2A3D), rgb(0x2A3A52), rgb(0xE9EEF6), rgb(0xA3B3C8),
      rgb(0xFFB020), rgb(0x1A1200), rgb(0x4CD18B), rgb(0xFF8A6B), rgb(0x05090F), rgb(0xFFB020),
      rgb(0x3E3424), rgb(0x16202F), rgb(0xE9EEF6), rgb(0x3A3016)},
     true},
}};

const ThemePalette& theme_palette(int index) {
    // Any index below 0 or above 2, such as -1 or 3, falls back to palette 0, so the array is
    // never read outside its three entries.
    if (index < 0 || index > 2) index = 0;
    return kThemePalettes[static_cast<std::size_t>(index)];
}

}  // namespace pomi
