/*
 * Turns a ThemePalette into the toolkit's style and derives colours from it. hover_fill blends the
 * palette's control and accent colours channel by channel. apply_theme first loads the toolkit's
 * built-in dark or light colours, chosen by the palette's dark flag, then overwrites the colour
 * slots it names with palette colours or that hover blend, and sets rounding and border sizes.
 * store_color_in_theme stands apart: it lightens a plain 0xRRGGBB colour for dark themes.
 */
#include "ui/theme.h"

#include <algorithm>

namespace pomi {
namespace {

// Extracts the 8-bit channel stored at bit offset `shift` of a packed ImU32.
unsigned channel(ImU32 color, int shift) { return (color >> shift) & 0xFF; }

// Clamps to 0..255, then truncates; callers add 0.5 first, so the truncation rounds to nearest.
unsigned clamp_cut(double value) {
    return static_cast<unsigned>(std::clamp(value, 0.0, 255.0));
}

}  // namespace

ImU32 hover_fill(const ThemePalette& palette) {
    const ImU32 control = palette[Slot::control];
    const ImU32 accent = palette[Slot::accent];
    ImU32 mixed = 0;
    // Alpha is blended like the colour channels, so the result is opaque only when both inputs
    // are.
    for (int shift : {IM_COL32_R_SHIFT, IM_COL32_G_SHIFT, IM_COL32_B_SHIFT, IM_COL32_A_SHIFT}) {
        // Example: a control channel of 0xEE (238) and an accent channel of 0x0F (15) give 209.44
        // + 1.8 + 0.5 = 211.74, which becomes 211.
        const double value = channel(control, shift) * 0.88 + channel(accent, shift) * 0.12 + 0.5;
        mixed |= static_cast<ImU32>(clamp_cut(value)) << shift;
    }
    return mixed;
}

ImU32 store_color_in_theme(std::uint32_t rgb, bool dark) {
    if (!dark) return rgb_color(rgb);
    // 0.65 of the channel plus 0.35 of white (0.35 x 255 = 89.25); channel 0 becomes 89, and 255
    // stays 255 (165.75 + 89.25 + 0.5 = 255.5, cut to 255).
    auto lighten = [&](int shift) { return clamp_cut(((rgb >> shift) & 0xFF) * 0.65 + 89.25 + 0.5); };
    return IM_COL32(lighten(16), lighten(8), lighten(0), 0xFF);
}

void apply_theme(ImGuiStyle& style, const ThemePalette& p) {
    if (p.dark) {
        // Loading a full built-in style first gives every colour slot not assigned below a value
        // matching the light or dark base.
        ImGui::StyleColorsDark(&style);
    } else {
        ImGui::StyleColorsLight(&style);
    }
    ImVec4* col = style.Colors;
    const ImVec4 control = p.vec(Slot::control);
    const ImVec4 hover = ImGui::ColorConvertU32ToFloat4(hover_fill(p));
    const ImVec4 accent = p.vec(Slot::accent);
    const ImVec4 surface = p.vec(Slot::surface);
    const ImVec4 border = p.vec(Slot::border);
    const ImVec4 none(0, 0, 0, 0);

    // Labels, frames and separators.
    col[ImGuiCol_Text] = p.vec(Slot::text);
    col[ImGuiCol_TextDisabled] = p.vec(Slot::weak_text);
    col[ImGuiCol_Border] = border;
    col[ImGuiCol_BorderShadow] = none;
    col[ImGuiCol_Separator] = border;
    col[ImGuiCol_TableBorderStrong] = border;
    col[ImGuiCol_TableBorderLight] = border;

    // Interactive widgets: idle, hovered, pressed. Text fields use the control fill too.
    col[ImGuiCol_Button] = control;
    col[ImGuiCol_ButtonHovered] = hover;
    col[ImGuiCol_ButtonActive] = accent;
    col[ImGuiCol_FrameBg] = control;
    col[ImGuiCol_FrameBgHovered] = hover;
    col[ImGuiCol_FrameBgActive] = control;
    col[ImGuiCol_SeparatorHovered] = accent;
    col[ImGuiCol_SeparatorActive] = accent;
    col[ImGuiCol_ResizeGrip] = control;
    col[ImGuiCol_ResizeGripHovered] = hover;
    col[ImGuiCol_ResizeGripActive] = accent;
    col[ImGuiCol_SliderGrab] = accent;
    col[ImGuiCol_SliderGrabActive] = accent;
    col[ImGuiCol_CheckMark] = accent;

    // Selection: selected rows, tabs and combo items; hovered rows take the hover fill.
    col[ImGuiCol_Header] = accent;
    col[ImGuiCol_HeaderHovered] = hover;
    col[ImGuiCol_HeaderActive] = accent;
    col[ImGuiCol_Tab] = control;
    col[ImGuiCol_TabHovered] = hover;
    col[ImGuiCol_TabActive] = accent;
    col[ImGuiCol_TabUnfocused] = control;
    col[ImGuiCol_TabUnfocusedActive] = accent;
    // Selected text keeps its own colour, so the selection fill lets it show through.
    col[ImGuiCol_TextSelectedBg] = ImVec4(accent.x, accent.y, accent.z, 0.40f);
    col[ImGuiCol_NavHighlight] = accent;

    // Striped grids: alternate rows take the faint background.
    col[ImGuiCol_TableHeaderBg] = surface;
    col[ImGuiCol_TableRowBg] = none;
    col[ImGuiCol_TableRowBgAlt] = control;

    // Windows and panels.
    col[ImGuiCol_WindowBg] = surface;
    col[ImGuiCol_ChildBg] = none;
    col[ImGuiCol_PopupBg] = surface;
    col[ImGuiCol_TitleBg] = surface;
    col[ImGuiCol_TitleBgActive] = surface;
    col[ImGuiCol_TitleBgCollapsed] = surface;
    col[ImGuiCol_MenuBarBg] = surface;

    // Only these rounding and border sizes are overwritten; font sizes and spacing keep their
    // existing values.
    style.WindowRounding = 16.0f;
    style.WindowBorderSize = 1.0f;
    style.ChildRounding = 10.0f;
    style.FrameRounding = 10.0f;
    style.FrameBorderSize = 1.0f;
    style.GrabRounding = 10.0f;
    style.TabRounding = 10.0f;
    style.PopupBorderSize = 1.0f;
}

}  // namespace pomi
