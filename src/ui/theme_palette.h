#pragma once
// The three built-in colour themes, sixteen named colours each.
#include <imgui.h>

#include <array>
#include <cstdint>

namespace pomi {

enum class Slot : std::uint8_t {
    background, surface, control, border, text, weak_text, accent, on_accent,
    good, bad, display, display_text, display_dim, bar, bar_text, highlight,
};

struct ThemePalette {
    const char* code;  // stored in the setting "theme"
    const char* name;  // shown to the user
    std::array<ImU32, 16> colors;
    bool dark;

    ImU32 operator[](Slot slot) const { return colors[static_cast<std::size_t>(slot)]; }
    ImVec4 vec(Slot slot) const { return ImGui::ColorConvertU32ToFloat4((*this)[slot]); }
};

// Index 0 "B" 영수증, 1 "C" 표지판, 2 "A" 관제판 (dark).
extern const std::array<ThemePalette, 3> kThemePalettes;

// The palette of a theme index; an index outside 0..2 gives the first.
const ThemePalette& theme_palette(int index);

}  // namespace pomi
