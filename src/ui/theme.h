#pragma once
// How a colour theme becomes the toolkit's visuals, and the colours derived
// from a theme: the hover fill and the store colours.
#include <imgui.h>

#include <cstdint>

#include "ui/theme_palette.h"

namespace pomi {

inline constexpr int kThemeCount = 3;

// An opaque colour from 0xRRGGBB.
constexpr ImU32 rgb_color(std::uint32_t rgb) {
    return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
}

// Fill of a hovered widget: control x 0.88 + accent x 0.12, rounded per channel.
ImU32 hover_fill(const ThemePalette& palette);

// A store's colour (0xRRGGBB) as the theme shows it: unchanged in a light
// theme, 65 % colour over 35 % white in a dark one. Opaque.
ImU32 store_color_in_theme(std::uint32_t rgb, bool dark);

// Installs the palette's visuals in `style`, starting from the toolkit's own
// dark or light colours; text sizes and spacing in `style` stay as they are.
void apply_theme(ImGuiStyle& style, const ThemePalette& palette);

}  // namespace pomi
