// The font atlas: sizes and faces, glyphs loaded when first drawn, the 4096 limit.
#include "ui/fonts.h"
#include "ui/headless_window.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

namespace pomi {
namespace {

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// A window that draws `text` at one size each frame.
struct TextWindow {
    FontSet fonts;
    InputLayer input;
    std::string text;
    float size = 17.0f;
    bool bold = false;
    HeadlessWindow window{fonts, input, [this](FrameContext&) {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1600, 900));
        ImGui::Begin("text", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::PushFont(font(size, bold));
        ImGui::TextWrapped("%s", text.c_str());
        ImGui::PopFont();
        ImGui::End();
    }};
};

// The bitmap of a glyph in an atlas, row by row.
std::vector<unsigned char> glyph_pixels(ImFontAtlas& atlas, const ImFontGlyph& g) {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
    const int x0 = static_cast<int>(g.U0 * w + 0.5f), y0 = static_cast<int>(g.V0 * h + 0.5f);
    const int x1 = static_cast<int>(g.U1 * w + 0.5f), y1 = static_cast<int>(g.V1 * h + 0.5f);
    std::vector<unsigned char> out;
    for (int y = y0; y < y1; ++y) out.insert(out.end(), pixels + y * w + x0, pixels + y * w + x1);
    return out;
}

TEST(Fonts, EverySizeOfBothFacesIsItsOwnFontAndTheAtlasStaysWithin4096) {
    TextWindow w;
    w.window.frame();
    ImFontAtlas* atlas = w.fonts.atlas();
    EXPECT_LE(atlas->TexWidth, 4096);
    EXPECT_LE(atlas->TexHeight, 4096);
    // Sizes the screens name, each its own font in its own face.
    for (float size : {13.0f, 14.0f, 15.0f, 16.0f, 17.0f, 18.0f, 19.0f, 20.0f, 22.0f, 26.0f}) {
        ImFont* regular = w.fonts.get(size, false);
        ImFont* bold = w.fonts.get(size, true);
        ASSERT_NE(regular, nullptr);
        ASSERT_NE(bold, nullptr);
        EXPECT_FLOAT_EQ(regular->FontSize, size);
        EXPECT_FLOAT_EQ(bold->FontSize, size);
        EXPECT_NE(regular, bold);
    }
    // The amounts of the record detail (40) and of the exit dialog (44) too: a size
    // asked for later rebuilds the atlas, and the dialog comes late.
    for (float size : {24.0f, 30.0f, 34.0f, 40.0f, 44.0f, 56.0f, 64.0f, 84.0f})
        EXPECT_FLOAT_EQ(w.fonts.get(size, true)->FontSize, size) << size;
    EXPECT_FALSE(w.fonts.has_pending());  // none of these had to be added
    // The body size is the default font; the program's own texts are there from the start.
    EXPECT_EQ(ImGui::GetIO().FontDefault, w.fonts.get(kTextBody));
    EXPECT_TRUE(w.fonts.has_glyph(17, false, u'포'));
    EXPECT_TRUE(w.fonts.has_glyph(26, true, u'차'));
}

TEST(Fonts, ASyllableOutsideTheStartingSetShowsFromTheNextFrameWithoutMovingTheText) {
    TextWindow w;
    const char32_t rare = U'똠';  // neither a program text nor in the common set
    ASSERT_FALSE(w.fonts.has_glyph(17, false, rare));
    ImFont* f = w.fonts.get(17, false);
    const float placeholder_advance = f->GetCharAdvance(static_cast<ImWchar>(rare));

    w.text = "값 " + utf8(rare);
    w.window.frame();  // drawn as a placeholder, noticed after rendering
    w.window.frame();  // loaded before this frame
    EXPECT_TRUE(w.fonts.has_glyph(17, false, rare));
    EXPECT_FALSE(w.fonts.has_glyph(18, false, rare));  // only where it was drawn
    const ImFontGlyph* g = w.fonts.get(17, false)->FindGlyphNoFallback(static_cast<ImWchar>(rare));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->Visible);
    EXPECT_NEAR(g->AdvanceX, placeholder_advance, 1.0f);
    // Every Hangul syllable has the advance of the ones the atlas started with.
    EXPECT_FLOAT_EQ(g->AdvanceX, f->FindGlyphNoFallback(u'값')->AdvanceX);

    // Its bitmap is the one the atlas builder makes for that size.
    ImFontAtlas reference;
    reference.FontBuilderIO = w.fonts.atlas()->FontBuilderIO;
    static const ImWchar range[] = {static_cast<ImWchar>(rare), static_cast<ImWchar>(rare), 0};
    ImFontConfig cfg = f->ConfigData[0];
    cfg.GlyphRanges = range;
    cfg.FontDataOwnedByAtlas = false;
    cfg.DstFont = nullptr;
    ImFont* ref = reference.AddFont(&cfg);
    reference.Build();
    const ImFontGlyph* rg = ref->FindGlyphNoFallback(static_cast<ImWchar>(rare));
    ASSERT_NE(rg, nullptr);
    EXPECT_FLOAT_EQ(g->X0, rg->X0);
    EXPECT_FLOAT_EQ(g->Y0, rg->Y0);
    EXPECT_FLOAT_EQ(g->X1, rg->X1);
    EXPECT_FLOAT_EQ(g->Y1, rg->Y1);
    EXPECT_EQ(glyph_pixels(*w.fonts.atlas(), *g), glyph_pixels(reference, *rg));
}

TEST(Fonts, ASizeGetsItsPlaceholdersWhenFirstDrawnAndItsRareSyllablesStillLoad) {
    TextWindow w;
    w.window.frame();
    const ImWchar rare = u'똠';
    // 12 points, regular only, is a size no frame has drawn yet: it holds just
    // its starting characters, without a placeholder for every other one.
    ImFont* unused = nullptr;
    for (ImFont* f : w.fonts.atlas()->Fonts) unused = f->FontSize == 12.0f ? f : unused;
    ASSERT_NE(unused, nullptr);
    EXPECT_EQ(unused->FindGlyphNoFallback(rare), nullptr);
    EXPECT_LT(unused->Glyphs.Size, 1000);

    // Asked for, it lays the syllable out at its real width at once, and shows it from the next frame.
    ImFont* twelve = w.fonts.get(12.0f, false);
    ASSERT_EQ(twelve, unused);
    const float advance = twelve->GetCharAdvance(rare);
    EXPECT_FLOAT_EQ(advance, twelve->GetCharAdvance(u'값'));
    w.size = 12.0f;
    w.text = "값 " + utf8(rare);
    w.window.frame();
    w.window.frame();
    EXPECT_TRUE(w.fonts.has_glyph(12.0f, false, rare));
    EXPECT_FLOAT_EQ(twelve->GetCharAdvance(rare), advance);
}

TEST(Fonts, EveryHangulSyllableRendersAtAFieldSizeWithinTheLimit) {
    TextWindow w;
    for (char32_t c = 0xAC00; c <= 0xD7A3; ++c) w.text += utf8(c);
    w.window.frame();
    w.window.frame();  // more than the pool holds: the atlas is rebuilt between frames
    w.window.frame();
    int missing = 0;
    for (char32_t c = 0xAC00; c <= 0xD7A3; ++c) missing += w.fonts.has_glyph(17, false, static_cast<ImWchar>(c)) ? 0 : 1;
    EXPECT_EQ(missing, 0);
    EXPECT_LE(w.fonts.atlas()->TexHeight, 4096);
    EXPECT_FALSE(w.fonts.has_pending());
    // Glyphs loaded before the rebuild stay.
    EXPECT_TRUE(w.fonts.has_glyph(17, false, u'똠'));
}

TEST(Fonts, ASizeNotInTheAtlasStandsInWithTheNearestThenArrives) {
    TextWindow w;
    w.size = 21.0f;
    w.text = "21";
    ImFont* stand_in = w.fonts.get(21.0f, false);
    ASSERT_NE(stand_in, nullptr);
    EXPECT_NE(stand_in->FontSize, 21.0f);
    w.window.frame();
    w.window.frame();
    EXPECT_FLOAT_EQ(w.fonts.get(21.0f, false)->FontSize, 21.0f);
    EXPECT_EQ(ImGui::GetIO().FontDefault, w.fonts.get(kTextBody));
}

}  // namespace
}  // namespace pomi
