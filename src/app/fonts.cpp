/*
 * Builds and grows a font atlas from the embedded regular and bold faces. At build time each
 * listed size rasterises its base characters, and every other character the face has gets a
 * one-texel placeholder glyph in that size's block of a reserved region. note_drawn reads each
 * frame's vertices to find the placeholders that were drawn and queues them as pending.
 * load_pending then rasterises them in a side atlas and copies their pixels into a reserved pool,
 * patching the placeholder glyphs. When the pool is full or a new size was asked for, it rebuilds
 * the whole atlas with the pending characters in the base instead.
 */
#include "app/fonts.h"

#include "app/font_data.h"

#include <imgui_freetype.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace pomi {
namespace {

// Sizes the screens use, made when the atlas is first built. Others are added on request.
constexpr float kRegularSizes[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 26};
constexpr float kBoldSizes[] = {13, 14, 15, 16, 17, 18, 19, 20, 22, 24, 26, 30, 34, 56, 64, 84};

// Sizes above this start with ASCII only: they show numbers, not sentences.
constexpr int kTextSizeLimitHalfPoints = 60;

// The pool spans kAtlasWidth - 8 texels, and blocks_per_row is (4096 - 8) / 128 = 31.
constexpr int kAtlasWidth = 4096;
// Once shelves fill these 512 rows, load_pending falls back to a full rebuild.
constexpr int kPoolHeight = 512;
// Each size's placeholder block: one texel per placeholder, kBlockWidth per row.
constexpr int kBlockWidth = 128;

// chars and advance_units are parallel: index i of one belongs to index i of the other.
struct FaceInfo {
    std::span<const unsigned char> data;
    // Characters of the face (Basic Multilingual Plane, no controls, no private use),
    // ascending, with their advance in font units.
    std::vector<ImWchar> chars;
    std::vector<std::int32_t> advance_units;
    // Also raised to at least 1 when read, so the division in add_placeholders never divides by
    // zero.
    double real_dim_units = 1.0;  // ascender - descender: the size a pixel size stands for
};

// On any FreeType failure chars stays empty, and build_all then tries reading the face again on
// the next build.
FaceInfo read_face(std::span<const unsigned char> data) {
    FaceInfo info;
    info.data = data;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return info;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, data.data(), static_cast<FT_Long>(data.size()), 0, &face) == 0) {
        info.real_dim_units = std::max<double>(1.0, face->ascender - face->descender);
        FT_UInt index = 0;
        FT_ULong c = FT_Get_First_Char(face, &index);
        while (index != 0) {
            // Dropping code points above 0xFFFF keeps every kept value within 16 bits for the cast
            // below; C1 controls and the surrogate and private-use span are left out.
            const bool usable = c >= 0x20 && c <= 0xFFFF && !(c >= 0x7F && c < 0xA0) &&
                                !(c >= 0xD800 && c <= 0xF8FF);
            if (usable) {
                FT_Fixed adv = 0;
                // FT_LOAD_NO_SCALE gives the advance in font units; add_placeholders scales it per
                // size. If the call fails, adv stays 0.
                FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &adv);
                info.chars.push_back(static_cast<ImWchar>(c));
                info.advance_units.push_back(static_cast<std::int32_t>(adv));
            }
            // The walk ends when FreeType reports glyph index 0.
            c = FT_Get_Next_Char(face, c, &index);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return info;
}

// Large sizes get only printable ASCII, 95 characters. Text sizes add Latin-1 and the program's
// own code points, sorted and deduplicated because to_ranges needs ascending input.
std::vector<ImWchar> base_chars(bool text_size) {
    std::vector<ImWchar> out;
    for (ImWchar c = 0x20; c < 0x7F; ++c) out.push_back(c);
    if (!text_size) return out;
    for (ImWchar c = 0xA0; c <= 0xFF; ++c) out.push_back(c);
    for (std::uint16_t c : font_data::program_code_points()) out.push_back(c);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Glyph ranges for ImGui: pairs of first and last, ended by 0.
std::vector<ImWchar> to_ranges(const std::vector<ImWchar>& sorted) {
    std::vector<ImWchar> ranges;
    // Collapses each run of consecutive codes into one pair: {0x20, 0x21, 0x22, 0x30} gives 0x20,
    // 0x22, 0x30, 0x30, then the closing 0.
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1) ++j;
        ranges.push_back(sorted[i]);
        ranges.push_back(sorted[j]);
        i = j + 1;
    }
    ranges.push_back(0);
    return ranges;
}

ImFontConfig font_config(const FaceInfo& face, float size, const ImWchar* ranges) {
    ImFontConfig cfg;
    // The atlas never frees the embedded data: ownership is cleared again after AddFont
    // (an atlas copies data it does not own, a few megabytes per size).
    cfg.FontData = const_cast<unsigned char*>(face.data.data());
    cfg.FontDataSize = static_cast<int>(face.data.size());
    // Set so AddFont does not copy the data; add_font clears it afterwards.
    cfg.FontDataOwnedByAtlas = true;
    cfg.SizePixels = size;
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    cfg.GlyphRanges = ranges;
    return cfg;
}

ImFont* add_font(ImFontAtlas& atlas, const ImFontConfig& cfg) {
    ImFont* font = atlas.AddFont(&cfg);
    // Must run right after AddFont, while the config it appended is still the last one.
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    return font;
}

// Shared by the main atlas and the side atlas, so glyphs rasterised aside match in builder and
// padding. allocate reads the same padding.
void prepare_atlas(ImFontAtlas& atlas) {
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = 0;
    atlas.Flags = ImFontAtlasFlags_NoPowerOfTwoHeight | ImFontAtlasFlags_NoMouseCursors;
    atlas.TexDesiredWidth = kAtlasWidth;
    atlas.TexGlyphPadding = 1;
}

}  // namespace

// A slot's index in slots is also its block's position in the placeholder region, which is how
// note_drawn maps a texel back to a size.
struct FontSet::Impl {
    struct Slot {
        // Size times two, so 12.5 becomes 25 and lookups compare integers.
        int half_points = 0;
        bool bold = false;
        ImFont* font = nullptr;
        std::vector<ImWchar> base;         // rasterised when the atlas is built
        std::vector<ImWchar> placeholders;  // texel k of the block stands for placeholders[k]
        std::vector<ImWchar> pending;       // drawn as placeholders, to be loaded
        int block_x = 0;
        int block_y = 0;
        float size() const { return static_cast<float>(half_points) / 2.0f; }
    };

    ImFontAtlas atlas;
    FaceInfo faces[2];  // regular, bold
    std::vector<Slot> slots;
    // Inner vectors move rather than copy when the outer one grows, so the range pointers handed
    // to the configs stay valid.
    std::vector<std::vector<ImWchar>> slot_ranges;  // kept alive for the atlas build
    // At most one build thread; start_build refuses while it is joinable.
    std::thread builder;
    bool built = false;
    // Set by get for an unknown size, or when the pool overflows.
    bool rebuild_needed = false;
    std::vector<std::pair<int, bool>> requested;  // sizes asked for that are not in the atlas

    // Placeholder region and loading pool, in texels.
    int region_x = 0, region_y = 0, region_w = 0, region_h = 0;
    int block_rows = 0, blocks_per_row = 1;
    int pool_x = 0, pool_y = 0, pool_w = 0, pool_h = 0;
    // A shelf cursor relative to the pool origin, reset by each build.
    int shelf_x = 0, shelf_y = 0, shelf_h = 0;

    // Only records sizes: 11 regular and 16 bold slots. No FreeType work happens until build_all.
    Impl() {
        for (float s : kRegularSizes) add_slot(static_cast<int>(std::lround(s * 2)), false);
        for (float s : kBoldSizes) add_slot(static_cast<int>(std::lround(s * 2)), true);
    }

    void add_slot(int half_points, bool bold) {
        Slot slot;
        slot.half_points = half_points;
        slot.bold = bold;
        // For example, 30 points is 60 half points and gets text characters; 34 points is 68 and
        // gets ASCII only.
        slot.base = base_chars(half_points <= kTextSizeLimitHalfPoints);
        slots.push_back(std::move(slot));
    }

    const FaceInfo& face(const Slot& s) const { return faces[s.bold ? 1 : 0]; }

    void build_all() {
        // Read again only when empty: on the first build, or after a failed read.
        if (faces[0].chars.empty()) faces[0] = read_face(font_data::regular());
        if (faces[1].chars.empty()) faces[1] = read_face(font_data::bold());
        for (const auto& [half, bold] : requested) {
            bool present = false;
            for (const Slot& s : slots) present = present || (s.half_points == half && s.bold == bold);
            if (!present) add_slot(half, bold);
        }
        requested.clear();

        // Clears every font and pixel; each slot's font is replaced below, which is why
        // load_pending reinstalls afterwards.
        atlas.Clear();
        prepare_atlas(atlas);
        slot_ranges.clear();
        for (Slot& s : slots) {
            slot_ranges.push_back(to_ranges(s.base));
            s.font = add_font(atlas, font_config(face(s), s.size(), slot_ranges.back().data()));
        }
        // The placeholder blocks, side by side, and the pool that on-demand glyphs go to.
        std::size_t most = 1;
        for (const FaceInfo& f : faces) most = std::max(most, f.chars.size());
        // Every slot has at most one placeholder per face character, so ceil(most / 128) rows
        // always hold a block. A face with 11,000 characters needs 86 rows.
        block_rows = static_cast<int>((most + kBlockWidth - 1) / kBlockWidth);
        blocks_per_row = std::max(1, (kAtlasWidth - 8) / kBlockWidth);
        const int n = static_cast<int>(slots.size());
        // With 27 slots, (27 + 30) / 31 gives 1 line, and the region is 27 × 128 = 3456 texels
        // wide.
        const int block_lines = (n + blocks_per_row - 1) / blocks_per_row;
        const int region_id =
            atlas.AddCustomRectRegular(std::min(n, blocks_per_row) * kBlockWidth, block_lines * block_rows);
        const int pool_id = atlas.AddCustomRectRegular(kAtlasWidth - 8, kPoolHeight);
        // Rectangle positions and TexUvScale are known only after Build, so the placeholders come
        // after it.
        atlas.Build();

        const ImFontAtlasCustomRect* region = atlas.GetCustomRectByIndex(region_id);
        region_x = region->X;
        region_y = region->Y;
        region_w = region->Width;
        region_h = region->Height;
        const ImFontAtlasCustomRect* pool = atlas.GetCustomRectByIndex(pool_id);
        pool_x = pool->X;
        pool_y = pool->Y;
        pool_w = pool->Width;
        pool_h = pool->Height;
        shelf_x = shelf_y = shelf_h = 0;

        for (int i = 0; i < n; ++i) {
            Slot& s = slots[static_cast<std::size_t>(i)];
            // Slot i sits at column i % 31 and line i / 31 of blocks; each line is block_rows
            // tall.
            s.block_x = region_x + (i % blocks_per_row) * kBlockWidth;
            s.block_y = region_y + (i / blocks_per_row) * block_rows;
            add_placeholders(s);
        }
        // The renderer uploads RGBA; converting here keeps that work off the first frame.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // After this both TexPixelsAlpha8 and TexPixelsRGBA32 exist, and load_into_pool writes to
        // whichever is present.
        atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
        built = true;
        rebuild_needed = false;
    }

    // Each placeholder is a one-pixel quad whose four UVs all sit at the centre (+0.5) of texel k
    // of the block. Its advance is scaled from font units: size 16, ascender minus descender of
    // 2000 and an advance of 1000 give 8 pixels.
    void add_placeholders(Slot& s) {
        const FaceInfo& f = face(s);
        const double scale = s.size() / f.real_dim_units;
        const float u_scale = atlas.TexUvScale.x;
        const float v_scale = atlas.TexUvScale.y;
        s.placeholders.clear();
        s.pending.clear();
        for (std::size_t i = 0; i < f.chars.size(); ++i) {
            const ImWchar c = f.chars[i];
            // Characters already rasterised in the base keep their real glyph.
            if (s.font->FindGlyphNoFallback(c) != nullptr) continue;
            const int k = static_cast<int>(s.placeholders.size());
            const float u = (static_cast<float>(s.block_x + k % kBlockWidth) + 0.5f) * u_scale;
            const float v = (static_cast<float>(s.block_y + k / kBlockWidth) + 0.5f) * v_scale;
            const float advance = static_cast<float>(std::lround(f.advance_units[i] * scale));
            s.font->AddGlyph(nullptr, c, 0.0f, 0.0f, 1.0f, 1.0f, u, v, u, v, advance);
            s.placeholders.push_back(c);
        }
        // Without this, FindGlyph and IndexLookup, which placeholder() reads, would not see the
        // added glyphs.
        s.font->BuildLookupTable();
    }

    Slot* find(int half_points, bool bold) {
        for (Slot& s : slots) {
            if (s.half_points == half_points && s.bold == bold) return &s;
        }
        return nullptr;
    }

    // Place for a w × h glyph in the pool (shelves filled left to right).
    bool allocate(int w, int h, int& x, int& y) {
        // Shelf packing: glyphs go left to right, and a full shelf opens a new one below its
        // tallest glyph. Space is reclaimed only by a rebuild. With a pool width of 4088 and
        // padding 1, a 20-wide glyph at shelf_x 4080 starts a new shelf.
        const int pad = atlas.TexGlyphPadding;
        // A glyph larger than the whole pool never fits.
        if (w + pad > pool_w || h + pad > pool_h) return false;
        if (shelf_x + w + pad > pool_w) {
            shelf_y += shelf_h;
            shelf_x = 0;
            shelf_h = 0;
        }
        if (shelf_y + h + pad > pool_h) return false;
        x = pool_x + shelf_x;
        y = pool_y + shelf_y;
        shelf_x += w + pad;
        shelf_h = std::max(shelf_h, h + pad);
        return true;
    }

    // Rasterises the pending glyphs of every slot into the pool. False when the
    // pool ran out; the glyphs that did not fit stay pending.
    bool load_into_pool(AtlasChange& change) {
        // A separate, 1024-wide atlas holding only the pending characters; its pixels are copied
        // into the pool below.
        ImFontAtlas side;
        prepare_atlas(side);
        side.TexDesiredWidth = 1024;
        std::vector<Slot*> loading;
        std::vector<std::vector<ImWchar>> ranges;
        ranges.reserve(slots.size());
        for (Slot& s : slots) {
            if (s.pending.empty()) continue;
            // note_drawn skips only consecutive repeats, so duplicates are removed here.
            std::sort(s.pending.begin(), s.pending.end());
            s.pending.erase(std::unique(s.pending.begin(), s.pending.end()), s.pending.end());
            ranges.push_back(to_ranges(s.pending));
            add_font(side, font_config(face(s), s.size(), ranges.back().data()));
            loading.push_back(&s);
        }
        if (loading.empty()) return true;
        side.Build();
        unsigned char* side_pixels = nullptr;
        int side_w = 0, side_h = 0;
        side.GetTexDataAsAlpha8(&side_pixels, &side_w, &side_h);

        unsigned char* alpha = atlas.TexPixelsAlpha8;
        unsigned int* rgba = atlas.TexPixelsRGBA32;
        const int tex_w = atlas.TexWidth;
        int min_row = atlas.TexHeight, max_row = 0;
        bool all_fit = true;
        for (std::size_t j = 0; j < loading.size(); ++j) {
            Slot& s = *loading[j];
            // side.Fonts[j] matches loading[j] because both skip the slots with nothing pending,
            // in the same order.
            const ImFont* from = side.Fonts[static_cast<int>(j)];
            std::vector<ImWchar> left;
            for (ImWchar c : s.pending) {
                ImFontGlyph* to = placeholder(s, c);
                // A character with no glyph entry in this size is dropped from pending.
                if (to == nullptr) continue;
                const ImFontGlyph* g = from->FindGlyphNoFallback(c);
                if (g == nullptr) {
                    to->Visible = 0;  // the face cannot draw it: leave the empty space
                    continue;
                }
                int w = 0, h = 0, sx = 0, sy = 0;
                // Invisible glyphs such as a space keep w = h = 0: no pixels are copied, and only
                // their metrics are patched.
                if (g->Visible) {
                    sx = static_cast<int>(std::lround(g->U0 * side_w));
                    sy = static_cast<int>(std::lround(g->V0 * side_h));
                    w = static_cast<int>(std::lround(g->U1 * side_w)) - sx;
                    h = static_cast<int>(std::lround(g->V1 * side_h)) - sy;
                }
                int x = 0, y = 0;
                if (w > 0 && h > 0) {
                    // After the first failure every later glyph stays pending without trying, and
                    // load_pending then rebuilds.
                    if (!all_fit || !allocate(w, h, x, y)) {
                        all_fit = false;
                        left.push_back(c);
                        continue;
                    }
                    for (int row = 0; row < h; ++row) {
                        const unsigned char* src = side_pixels + (sy + row) * side_w + sx;
                        const int at = (y + row) * tex_w + x;
                        if (alpha != nullptr) std::memcpy(alpha + at, src, static_cast<std::size_t>(w));
                        if (rgba != nullptr) {
                            // White with coverage as alpha, so the vertex colour tints the text.
                            for (int col = 0; col < w; ++col) rgba[at + col] = IM_COL32(255, 255, 255, src[col]);
                        }
                    }
                    // Tracks the rows written, for the partial texture upload.
                    min_row = std::min(min_row, y);
                    max_row = std::max(max_row, y + h);
                }
                to->X0 = g->X0;
                to->Y0 = g->Y0;
                to->X1 = g->X1;
                to->Y1 = g->Y1;
                // UVs now point into the pool. Positions come from the side glyph, which has the
                // same face and size.
                to->U0 = static_cast<float>(x) * atlas.TexUvScale.x;
                to->V0 = static_cast<float>(y) * atlas.TexUvScale.y;
                to->U1 = static_cast<float>(x + w) * atlas.TexUvScale.x;
                to->V1 = static_cast<float>(y + h) * atlas.TexUvScale.y;
                to->AdvanceX = g->AdvanceX;
                to->Visible = (w > 0 && h > 0) ? 1 : 0;
                // Text measurement reads IndexAdvanceX, so the real advance replaces the
                // placeholder's.
                s.font->IndexAdvanceX[c] = g->AdvanceX;
                s.base.push_back(c);  // part of the base from the next rebuild on
            }
            s.pending = std::move(left);
        }
        if (max_row > min_row) {
            // Extends a range already in change; an empty one (end_row not past first_row) starts
            // at min_row.
            change.first_row = change.end_row > change.first_row ? std::min(change.first_row, min_row) : min_row;
            change.end_row = std::max(change.end_row, max_row);
        }
        return all_fit;
    }

    // Returns whatever glyph c has, or null when c is beyond IndexLookup or marked absent with -1.
    ImFontGlyph* placeholder(Slot& s, ImWchar c) {
        ImFont* f = s.font;
        if (c >= f->IndexLookup.Size) return nullptr;
        const ImWchar i = f->IndexLookup[c];
        if (i == static_cast<ImWchar>(-1)) return nullptr;
        return &f->Glyphs[i];
    }
};

FontSet::FontSet() : impl_(std::make_unique<Impl>()) {}

FontSet::~FontSet() {
    // Joining here keeps the build thread from outliving Impl.
    if (impl_->builder.joinable()) impl_->builder.join();
}

// The thread holds a raw Impl pointer, valid until the destructor joins.
void FontSet::start_build() {
    if (impl_->built || impl_->builder.joinable()) return;
    impl_->builder = std::thread([impl = impl_.get()] { impl->build_all(); });
}

// Waits for a background build, or builds synchronously when none ran.
void FontSet::build() {
    if (impl_->builder.joinable()) impl_->builder.join();
    if (!impl_->built) impl_->build_all();
}

ImFontAtlas* FontSet::atlas() { return &impl_->atlas; }

void FontSet::install() {
    ImGuiIO& io = ImGui::GetIO();
    // font() and the reinstall check in load_pending find the set through io.UserData.
    io.UserData = this;
    io.FontDefault = get(kTextBody, false);
}

// An exact size returns its slot's font. Otherwise the size is recorded once, a rebuild is
// flagged, and the nearest size of the same weight stands in; on a tie the earlier slot wins.
// Asking for bold 21 (42 half points) gets 20, not 22.
ImFont* FontSet::get(float size, bool bold) {
    const int half = static_cast<int>(std::lround(size * 2));
    if (Impl::Slot* s = impl_->find(half, bold)) return s->font;
    // Not in the atlas yet: ask for it, and stand in with the nearest size of the face.
    bool asked = false;
    for (const auto& r : impl_->requested) asked = asked || (r.first == half && r.second == bold);
    if (!asked) impl_->requested.emplace_back(half, bold);
    impl_->rebuild_needed = true;
    ImFont* best = nullptr;
    int best_gap = 1 << 30;
    for (const Impl::Slot& s : impl_->slots) {
        if (s.bold != bold) continue;
        const int gap = std::abs(s.half_points - half);
        if (gap < best_gap) {
            best_gap = gap;
            best = s.font;
        }
    }
    return best;
}

// Scans this frame's vertices for UVs inside the placeholder region and queues the matching
// characters as pending.
void FontSet::note_drawn(const ImDrawData* data) {
    Impl& m = *impl_;
    if (data == nullptr || !m.built || m.region_w == 0) return;
    const float u0 = static_cast<float>(m.region_x) * m.atlas.TexUvScale.x;
    const float v0 = static_cast<float>(m.region_y) * m.atlas.TexUvScale.y;
    const float u1 = static_cast<float>(m.region_x + m.region_w) * m.atlas.TexUvScale.x;
    const float v1 = static_cast<float>(m.region_y + m.region_h) * m.atlas.TexUvScale.y;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        const ImDrawVert* v = list->VtxBuffer.Data;
        const int count = list->VtxBuffer.Size;
        // A placeholder quad is four consecutive vertices with the same coordinates,
        // so every third vertex is enough to see each one.
        for (int i = 0; i < count; i += 3) {
            const ImVec2 uv = v[i].uv;
            if (uv.x < u0 || uv.x >= u1 || uv.y < v0 || uv.y >= v1) continue;
            // Converts the UV to texels relative to the region: texel column 130 is in block
            // column 1, placeholder column 2.
            const int tx = static_cast<int>(uv.x * static_cast<float>(m.atlas.TexWidth)) - m.region_x;
            const int ty = static_cast<int>(uv.y * static_cast<float>(m.atlas.TexHeight)) - m.region_y;
            const int slot = (ty / m.block_rows) * m.blocks_per_row + tx / kBlockWidth;
            if (slot < 0 || slot >= static_cast<int>(m.slots.size())) continue;
            Impl::Slot& s = m.slots[static_cast<std::size_t>(slot)];
            const std::size_t k =
                static_cast<std::size_t>((ty % m.block_rows) * kBlockWidth + tx % kBlockWidth);
            if (k >= s.placeholders.size()) continue;
            const ImWchar c = s.placeholders[k];
            // Repeats that are not consecutive are removed later by load_into_pool.
            if (s.pending.empty() || s.pending.back() != c) s.pending.push_back(c);
        }
    }
}

// Returns the rows the pool load touched, or whole after a rebuild.
AtlasChange FontSet::load_pending() {
    Impl& m = *impl_;
    AtlasChange change;
    if (!m.built) return change;
    // When a rebuild is already due, the pool load is skipped.
    if (!m.rebuild_needed && !m.load_into_pool(change)) m.rebuild_needed = true;
    if (m.rebuild_needed) {
        // Everything pending joins the base of the new atlas.
        for (Impl::Slot& s : m.slots) {
            s.base.insert(s.base.end(), s.pending.begin(), s.pending.end());
            std::sort(s.base.begin(), s.base.end());
            s.base.erase(std::unique(s.base.begin(), s.base.end()), s.base.end());
        }
        // Captured before build_all replaces the fonts, so io.FontDefault can be set to the new
        // ones.
        const bool installed = ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().UserData == this;
        m.build_all();
        if (installed) install();
        // Any rows from a partial pool load are dropped, because the whole texture changed.
        change = AtlasChange{};
        change.whole = true;
    }
    return change;
}

bool FontSet::has_pending() const {
    if (impl_->rebuild_needed) return true;
    for (const Impl::Slot& s : impl_->slots) {
        if (!s.pending.empty()) return true;
    }
    return false;
}

// False for a size with no slot, even though get would substitute a nearby one.
bool FontSet::has_glyph(float size, bool bold, ImWchar c) const {
    const Impl::Slot* s = impl_->find(static_cast<int>(std::lround(size * 2)), bold);
    if (s == nullptr || s->font == nullptr || s->font->FindGlyphNoFallback(c) == nullptr) return false;
    // Loaded glyphs join the base; everything else the font holds is a placeholder.
    return std::find(s->base.begin(), s->base.end(), c) != s->base.end();
}

void apply_spacing(ImGuiStyle& style) {
    // ImGui has no minimum widget height: the vertical frame padding centres body
    // text in kInteractHeight (at least the 8 points of button margin).
    style.ItemSpacing = ImVec2(kItemSpacingX, kItemSpacingY);
    style.FramePadding = ImVec2(kButtonPaddingX, std::max(kButtonPaddingY, (kInteractHeight - kTextBody) / 2.0f));
}

ImFont* font(float size, bool bold) {
    // Returns null without an ImGui context, and ImGui's current font when no set is installed.
    if (ImGui::GetCurrentContext() == nullptr) return nullptr;
    auto* set = static_cast<FontSet*>(ImGui::GetIO().UserData);
    if (set == nullptr) return ImGui::GetFont();
    return set->get(size, bold);
}

}  // namespace pomi
