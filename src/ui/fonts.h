#pragma once
// The window's fonts: Pretendard Regular and Bold at every size the screens use,
// in one texture atlas that stays small yet shows any character the faces have.
//
// How the atlas stays small: at start it holds, per size, only ASCII and the
// characters of the program's own texts (collected from the sources at
// build time). Every other character the faces know gets a placeholder glyph
// with the right advance and an invisible quad whose texture coordinates name
// the character, in each size from the moment a frame first asks for it. After a frame is rendered, `note_drawn` finds the placeholders
// that were drawn; between frames `load_pending` rasterises just those glyphs
// into a reserved pool of the atlas and puts them in place, so a character
// shows as itself from the next frame on. When the pool is full, or a size that
// is not in the atlas is asked for, the atlas is rebuilt between frames with
// everything loaded so far. Glyphs are rasterised (FreeType) on a few threads
// at once; the atlas keeps one byte per texel (the window uploads it as a
// single-channel texture).
#include <imgui.h>

#include <cstdint>
#include <memory>

namespace pomi {

// Text sizes (points) of the toolkit's text styles.
inline constexpr float kTextSmall = 14.0f;
inline constexpr float kTextBody = 17.0f;
inline constexpr float kTextButton = 17.0f;
inline constexpr float kTextHeading = 26.0f;
inline constexpr float kTextMonospace = 16.0f;

// Spacing: between items, inner margin of buttons, height of interactive widgets.
inline constexpr float kItemSpacingX = 10.0f;
inline constexpr float kItemSpacingY = 8.0f;
inline constexpr float kButtonPaddingX = 14.0f;
inline constexpr float kButtonPaddingY = 8.0f;
inline constexpr float kInteractHeight = 36.0f;

// Puts the spacing above into a style. Frames get the vertical padding that
// makes a body-size widget exactly kInteractHeight high.
void apply_spacing(ImGuiStyle& style);

// Which rows of the atlas texture (its single-channel pixels) changed between frames.
struct AtlasChange {
    bool whole = false;  // the texture was rebuilt (its size may have changed)
    int first_row = 0;   // otherwise rows [first_row, end_row) changed
    int end_row = 0;
    bool any() const { return whole || end_row > first_row; }
};

class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Builds the atlas on background threads, so that start-up can open the
    // window meanwhile. No ImGui context may be current until `build` has
    // returned (ImGui counts allocations in the current context without a lock).
    void start_build();
    // Builds the atlas now, or waits for the background build.
    void build();

    // The atlas to hand to ImGui::CreateContext.
    ImFontAtlas* atlas();

    // Makes this set the fonts of the current ImGui context: the default font
    // is the body size, and `font()` below finds this set.
    void install();

    // The font of `size` points in the regular or bold face. A size not in the
    // atlas yet is added between frames; until then the nearest size stands in.
    ImFont* get(float size, bool bold = false);

    // After rendering a frame: collects the placeholder glyphs that were drawn.
    void note_drawn(const ImDrawData* data);
    // Between frames: rasterises what `note_drawn` collected and adds sizes
    // asked for. Tells the renderer which texture rows to upload again.
    AtlasChange load_pending();
    // Whether `load_pending` has work (the next frame should come at once).
    bool has_pending() const;
    // How many times `load_pending` changed the fonts: a text measured before
    // a change may measure differently after it.
    std::uint64_t changes() const;

    // Once the renderer has uploaded the whole atlas: frees its pixels on this
    // side except the rows glyphs can still be loaded into (a few megabytes).
    // The atlas must not be asked for its pixels again until it is rebuilt.
    void drop_uploaded_pixels();
    // The atlas's pixels from row `first_row` on (one byte a texel, TexWidth a
    // row), as `load_pending` reports them changed.
    const unsigned char* pixel_rows(int first_row) const;

    // True when `c` is a rasterised glyph (not a placeholder) at that size.
    bool has_glyph(float size, bool bold, ImWchar c) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The font of the current context's font set (see FontSet::install).
ImFont* font(float size, bool bold = false);

}  // namespace pomi
