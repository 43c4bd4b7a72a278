// The colour themes: the palette table, the derived colours and the visuals
// a palette installs.
#include "ui/theme.h"
#include "ui/theme_palette.h"

#include <gtest/gtest.h>

#include <imgui.h>

namespace pomi {
namespace {

TEST(ThemeTest, TableRowsHoldTheirNamesAndColours) {
    EXPECT_STREQ(theme_palette(0).name, "영수증");
    EXPECT_STREQ(theme_palette(1).name, "표지판");
    EXPECT_STREQ(theme_palette(2).name, "관제판");
    EXPECT_FALSE(theme_palette(0).dark);
    EXPECT_FALSE(theme_palette(1).dark);
    EXPECT_TRUE(theme_palette(2).dark);
    // Addresses are compared, not values: theme_palette hands back a reference into its table, and
    // index 7 yields row 0's own object.
    EXPECT_EQ(&theme_palette(7), &theme_palette(0));
    EXPECT_EQ(theme_palette(1)[Slot::display], rgb_color(0x0A4FB4));
    EXPECT_EQ(theme_palette(2)[Slot::highlight], rgb_color(0x3A3016));
}

// hover_fill is derived from a row, not stored in it, so each expected colour is pinned per row;
// changing the mix or a row's control or accent slot moves these values.
TEST(ThemeTest, HoverFillMixesControlWithATouchOfAccent) {
    EXPECT_EQ(hover_fill(theme_palette(0)), rgb_color(0xD3E3E4));
    EXPECT_EQ(hover_fill(theme_palette(1)), rgb_color(0xD6E1F1));
    EXPECT_EQ(hover_fill(theme_palette(2)), rgb_color(0x383A3A));
}

// With the dark flag false, store_color_in_theme returns the stored colour unchanged; with it
// true, each channel moves up toward 255, and a channel already at 255 stays there.
TEST(ThemeTest, StoreColoursAreLightenedOnlyInTheDarkTheme) {
    struct Case {
        std::uint32_t stored;
        std::uint32_t dark;
    };
    const Case cases[] = {
        {0x2563C9, 0x719ADC},
        {0x1D8A4E, 0x6CB38C},
        {0x80FF00, 0xACFF59},  // 128 -> 172, 255 stays, 0 -> 89
    };
    for (const Case& c : cases) {
        // std::hex makes a failure report the stored colour in the same hex form as the table.
        EXPECT_EQ(store_color_in_theme(c.stored, true), rgb_color(c.dark)) << std::hex << c.stored;
        EXPECT_EQ(store_color_in_theme(c.stored, false), rgb_color(c.stored));
    }
}

TEST(ThemeTest, ApplyThemeInstallsThePaletteOverTheMatchingBase) {
    // One context serves every row and is destroyed once, after the loop.
    ImGuiContext* context = ImGui::CreateContext();
    for (int index = 0; index < kThemeCount; ++index) {
        const ThemePalette& p = theme_palette(index);
        // A fresh style for each row keeps one palette's colours from passing the next row's
        // checks.
        ImGuiStyle style;
        // A non-default spacing is set before apply_theme, so the ItemSpacing check below shows
        // the theme leaves it untouched.
        style.ItemSpacing = ImVec2(10, 8);
        apply_theme(style, p);

        // Slots are packed ImU32 and style colours are float ImVec4; comparing after converting to
        // the packed form rounds each channel to 8 bits, so float rounding cannot fail the check.
        auto same = [](ImVec4 a, ImU32 b) { return ImGui::ColorConvertFloat4ToU32(a) == b; };
        EXPECT_TRUE(same(style.Colors[ImGuiCol_WindowBg], p[Slot::surface])) << index;
        EXPECT_TRUE(same(style.Colors[ImGuiCol_Text], p[Slot::text]));
        EXPECT_TRUE(same(style.Colors[ImGuiCol_Border], p[Slot::border]));
        EXPECT_TRUE(same(style.Colors[ImGuiCol_Button], p[Slot::control]));
        EXPECT_TRUE(same(style.Colors[ImGuiCol_FrameBg], p[Slot::control]));
        // Both button and header hover take the derived fill, while the pressed button
        // (ButtonActive) takes the accent slot directly.
        EXPECT_TRUE(same(style.Colors[ImGuiCol_ButtonHovered], hover_fill(p)));
        EXPECT_TRUE(same(style.Colors[ImGuiCol_HeaderHovered], hover_fill(p)));
        EXPECT_TRUE(same(style.Colors[ImGuiCol_ButtonActive], p[Slot::accent]));
        EXPECT_TRUE(same(style.Colors[ImGuiCol_TableRowBgAlt], p[Slot::control]));
        EXPECT_EQ(style.WindowRounding, 16.0f);
        EXPECT_EQ(style.FrameRounding, 10.0f);
        EXPECT_EQ(style.FrameBorderSize, 1.0f);
        EXPECT_EQ(style.WindowBorderSize, 1.0f);
        // Spacing is not the theme's business.
        EXPECT_EQ(style.ItemSpacing.x, 10.0f);

        // Colours no slot names come from the toolkit's dark or light base.
        ImGuiStyle base;
        // The base is picked by the row's dark flag; only one channel of two colours no slot
        // covers is sampled to show they come from that base.
        if (p.dark) {
            ImGui::StyleColorsDark(&base);
        } else {
            ImGui::StyleColorsLight(&base);
        }
        EXPECT_EQ(style.Colors[ImGuiCol_PlotLines].x, base.Colors[ImGuiCol_PlotLines].x) << index;
        EXPECT_EQ(style.Colors[ImGuiCol_ModalWindowDimBg].w, base.Colors[ImGuiCol_ModalWindowDimBg].w);
    }
    ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace pomi
