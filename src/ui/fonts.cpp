#include "ui/fonts.h"

#include "ui/font_data.h"

#include <imgui_freetype.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace pomi {
namespace {

// Sizes the screens use, made when the atlas is first built. Others are added
// on request, at the cost of rebuilding the whole atlas between two frames
// (100 ms and more): a dialog whose size was missing would come late the
// first time it opens.
constexpr float kRegularSizes[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 26};
constexpr float kBoldSizes[] = {13, 14, 15, 16, 17, 18, 19, 20, 22, 24, 26, 30, 34, 40, 44, 56, 64, 84};

// Sizes above this start with ASCII only: they show numbers, not sentences.
constexpr int kTextSizeLimitHalfPoints = 60;

constexpr int kAtlasWidth = 4096;
constexpr int kPoolHeight = 256;  // room for glyphs loaded later, beyond the starting ones
// Each size's placeholder block: one texel per placeholder, kBlockWidth per row.
constexpr int kBlockWidth = 128;

struct FaceInfo {
    std::span<const unsigned char> data;
    // Characters of the face (Basic Multilingual Plane, no controls, no private use),
    // ascending, with their advance in font units.
    std::vector<ImWchar> chars;
    std::vector<std::int32_t> advance_units;
    double real_dim_units = 1.0;  // ascender - descender: the size a pixel size stands for
};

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
            const bool usable = c >= 0x20 && c <= 0xFFFF && !(c >= 0x7F && c < 0xA0) &&
                                !(c >= 0xD800 && c <= 0xF8FF);
            if (usable) {
                FT_Fixed adv = 0;
                FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &adv);
                info.chars.push_back(static_cast<ImWchar>(c));
                info.advance_units.push_back(static_cast<std::int32_t>(adv));
            }
            c = FT_Get_Next_Char(face, c, &index);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return info;
}

std::vector<ImWchar> base_chars(bool text_size) {
    std::vector<ImWchar> out;
    for (ImWchar c = 0x20; c < 0x7F; ++c) out.push_back(c);
    if (!text_size) return out;
    for (std::uint16_t c : font_data::program_code_points()) out.push_back(c);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Glyph ranges for ImGui: pairs of first and last, ended by 0.
std::vector<ImWchar> to_ranges(const std::vector<ImWchar>& sorted) {
    std::vector<ImWchar> ranges;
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
    cfg.FontDataOwnedByAtlas = true;
    cfg.SizePixels = size;
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    cfg.GlyphRanges = ranges;
    return cfg;
}

ImFont* add_font(ImFontAtlas& atlas, const ImFontConfig& cfg) {
    ImFont* font = atlas.AddFont(&cfg);
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    return font;
}

void prepare_atlas(ImFontAtlas& atlas) {
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = 0;
    atlas.Flags = ImFontAtlasFlags_NoPowerOfTwoHeight | ImFontAtlasFlags_NoMouseCursors;
    atlas.TexDesiredWidth = kAtlasWidth;
    atlas.TexGlyphPadding = 1;
}

// While helper threads allocate through ImGui, no context may be current:
// ImGui counts allocations in the current context without a lock.
class NoContextWhileParallel {
public:
    NoContextWhileParallel() : saved_(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(nullptr); }
    ~NoContextWhileParallel() { ImGui::SetCurrentContext(saved_); }
    NoContextWhileParallel(const NoContextWhileParallel&) = delete;
    NoContextWhileParallel& operator=(const NoContextWhileParallel&) = delete;

private:
    ImGuiContext* saved_;
};

}  // namespace

struct FontSet::Impl {
    struct Slot {
        int half_points = 0;
        bool bold = false;
        ImFont* font = nullptr;
        std::vector<ImWchar> base;         // rasterised when the atlas is built
        std::vector<ImWchar> placeholders;  // texel k of the block stands for placeholders[k]
        std::vector<ImWchar> pending;       // drawn as placeholders, to be loaded
        std::vector<ImWchar> loaded;        // rasterised since the atlas was built
        int block_x = 0;
        int block_y = 0;
        // A screen has asked for this size: it has its placeholders. Sizes no
        // screen has drawn yet keep none (their tables take about a megabyte each).
        bool in_use = false;
        float size() const { return static_cast<float>(half_points) / 2.0f; }
    };

    ImFontAtlas atlas;
    FaceInfo faces[2];  // regular, bold
    std::vector<Slot> slots;
    // The slot of each size below kIndexedHalfPoints and face, -1 for none:
    // every text drawn looks its font up, hundreds of times a frame.
    static constexpr int kIndexedHalfPoints = 256;
    std::array<std::int16_t, 2 * kIndexedHalfPoints> slot_index = filled_index();
    static std::array<std::int16_t, 2 * kIndexedHalfPoints> filled_index() {
        std::array<std::int16_t, 2 * kIndexedHalfPoints> index{};
        index.fill(-1);
        return index;
    }
    static int index_key(int half_points, bool bold) { return half_points * 2 + (bold ? 1 : 0); }
    std::thread builder;
    bool built = false;
    std::uint64_t changes = 0;  // load_pending calls that changed a font
    bool rebuild_needed = false;
    std::vector<std::pair<int, bool>> requested;  // sizes asked for that are not in the atlas

    // Once the renderer holds the whole atlas, only the rows the pool can still
    // load glyphs into are kept on this side: rows [kept_from, TexHeight).
    bool pixels_dropped = false;
    int kept_from = 0;
    std::vector<unsigned char> kept_rows;

    // Where row `y` of the atlas's pixels lies on this side; null for a row given up.
    unsigned char* pixel_row(int y) {
        const auto width = static_cast<std::size_t>(atlas.TexWidth);
        if (!pixels_dropped) {
            if (atlas.TexPixelsAlpha8 == nullptr) return nullptr;
            return atlas.TexPixelsAlpha8 + static_cast<std::size_t>(y) * width;
        }
        if (y < kept_from) return nullptr;
        return kept_rows.data() + static_cast<std::size_t>(y - kept_from) * width;
    }

    // Placeholder region and loading pool, in texels.
    int region_x = 0, region_y = 0, region_w = 0, region_h = 0;
    int block_rows = 0, blocks_per_row = 1;
    int pool_x = 0, pool_y = 0, pool_w = 0, pool_h = 0;
    int shelf_x = 0, shelf_y = 0, shelf_h = 0;

    Impl() {
        for (float s : kRegularSizes) add_slot(static_cast<int>(std::lround(s * 2)), false);
        for (float s : kBoldSizes) add_slot(static_cast<int>(std::lround(s * 2)), true);
    }

    void add_slot(int half_points, bool bold) {
        Slot slot;
        slot.half_points = half_points;
        slot.bold = bold;
        slot.base = base_chars(half_points <= kTextSizeLimitHalfPoints);
        if (half_points >= 0 && half_points < kIndexedHalfPoints)
            slot_index[static_cast<std::size_t>(index_key(half_points, bold))] = static_cast<std::int16_t>(slots.size());
        slots.push_back(std::move(slot));
    }

    const FaceInfo& face(const Slot& s) const { return faces[s.bold ? 1 : 0]; }

    // Glyphs rasterised in an atlas of their own, for some of the slots.
    struct Raster {
        ImFontAtlas atlas;
        std::vector<Slot*> slots;
        std::vector<std::vector<ImWchar>> ranges;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
    };

    // Rasterises `chars(slot)` for each slot into its own atlas. Several atlases
    // are built side by side, each on its own thread (the work is split by an
    // estimate of the pixels each slot needs).
    template <class Chars>
    std::vector<std::unique_ptr<Raster>> rasterise(const std::vector<Slot*>& todo, Chars chars) {
        const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
        std::vector<std::unique_ptr<Raster>> rasters;
        for (int i = 0; i < std::min<int>(threads, static_cast<int>(todo.size())); ++i) {
            rasters.push_back(std::make_unique<Raster>());
        }
        if (rasters.empty()) return rasters;
        std::vector<double> load(rasters.size(), 0.0);
        for (Slot* s : todo) {
            const std::size_t least = static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
            load[least] += static_cast<double>(chars(*s).size()) * (s->size() + 2) * (s->size() + 2);
            rasters[least]->slots.push_back(s);
        }
        auto work = [&](Raster& r) {
            prepare_atlas(r.atlas);
            r.atlas.TexDesiredWidth = 2048;
            r.ranges.reserve(r.slots.size());
            for (Slot* s : r.slots) {
                r.ranges.push_back(to_ranges(chars(*s)));
                add_font(r.atlas, font_config(face(*s), s->size(), r.ranges.back().data()));
            }
            r.atlas.Build();
            r.atlas.GetTexDataAsAlpha8(&r.pixels, &r.width, &r.height);
        };
        NoContextWhileParallel guard;
        std::vector<std::thread> running;
        for (std::size_t i = 1; i < rasters.size(); ++i) running.emplace_back(work, std::ref(*rasters[i]));
        work(*rasters[0]);
        for (std::thread& t : running) t.join();
        return rasters;
    }

    // Where a rasterised glyph lies in its atlas, in texels.
    static bool texels(const Raster& r, const ImFontGlyph& g, int& sx, int& sy, int& w, int& h) {
        sx = sy = w = h = 0;
        if (!g.Visible) return false;
        sx = static_cast<int>(std::lround(g.U0 * r.width));
        sy = static_cast<int>(std::lround(g.V0 * r.height));
        w = static_cast<int>(std::lround(g.U1 * r.width)) - sx;
        h = static_cast<int>(std::lround(g.V1 * r.height)) - sy;
        return w > 0 && h > 0;
    }

    bool is_placeholder(const ImFontGlyph& g) const {
        const float x = g.U0 * static_cast<float>(atlas.TexWidth);
        const float y = g.V0 * static_cast<float>(atlas.TexHeight);
        return x >= static_cast<float>(region_x) && x < static_cast<float>(region_x + region_w) &&
               y >= static_cast<float>(region_y) && y < static_cast<float>(region_y + region_h);
    }

    // Copies rasterised glyphs into the pool and into their fonts: a placeholder
    // is replaced in place, a missing glyph is added. Glyphs that no longer fit
    // stay in the slot's `pending`; false when there were any.
    bool copy_into_pool(const std::vector<std::unique_ptr<Raster>>& rasters, AtlasChange& change) {
        int min_row = atlas.TexHeight, max_row = 0;
        bool all_fit = true;
        for (const auto& r : rasters) {
            for (std::size_t j = 0; j < r->slots.size(); ++j) {
                Slot& s = *r->slots[j];
                const ImFont* from = r->atlas.Fonts[static_cast<int>(j)];
                std::vector<ImWchar> left;
                for (ImWchar c : s.pending) {
                    ImFontGlyph* to = glyph(s, c);
                    if (to != nullptr && !is_placeholder(*to)) continue;  // already there
                    const ImFontGlyph* g = from->FindGlyphNoFallback(c);
                    if (g == nullptr) {
                        if (to != nullptr) to->Visible = 0;  // the face cannot draw it: an empty space
                        continue;
                    }
                    int sx = 0, sy = 0, w = 0, h = 0, x = 0, y = 0;
                    if (texels(*r, *g, sx, sy, w, h)) {
                        if (!all_fit || !allocate(w, h, x, y)) {
                            all_fit = false;
                            left.push_back(c);
                            continue;
                        }
                        // The pool hands out places at or below its current shelf,
                        // which are always among the rows kept.
                        for (int row = 0; row < h; ++row) {
                            const unsigned char* src = r->pixels + (sy + row) * r->width + sx;
                            std::memcpy(pixel_row(y + row) + x, src, static_cast<std::size_t>(w));
                        }
                        min_row = std::min(min_row, y);
                        max_row = std::max(max_row, y + h);
                    } else {
                        w = h = 0;
                    }
                    const float u0 = static_cast<float>(x) * atlas.TexUvScale.x;
                    const float v0 = static_cast<float>(y) * atlas.TexUvScale.y;
                    const float u1 = static_cast<float>(x + w) * atlas.TexUvScale.x;
                    const float v1 = static_cast<float>(y + h) * atlas.TexUvScale.y;
                    if (to == nullptr) {
                        s.font->AddGlyph(nullptr, c, g->X0, g->Y0, g->X1, g->Y1, u0, v0, u1, v1, g->AdvanceX);
                        s.font->Glyphs.back().Visible = (w > 0 && h > 0) ? 1 : 0;
                    } else {
                        to->X0 = g->X0;
                        to->Y0 = g->Y0;
                        to->X1 = g->X1;
                        to->Y1 = g->Y1;
                        to->U0 = u0;
                        to->V0 = v0;
                        to->U1 = u1;
                        to->V1 = v1;
                        to->AdvanceX = g->AdvanceX;
                        to->Visible = (w > 0 && h > 0) ? 1 : 0;
                        s.font->IndexAdvanceX[c] = g->AdvanceX;
                    }
                    s.loaded.push_back(c);
                }
                s.pending = std::move(left);
            }
        }
        if (max_row > min_row) {
            change.first_row = change.end_row > change.first_row ? std::min(change.first_row, min_row) : min_row;
            change.end_row = std::max(change.end_row, max_row);
        }
        return all_fit;
    }

    // The rows of the pool the rasterised glyphs take when packed as `allocate` packs them.
    int pool_rows_for(const std::vector<std::unique_ptr<Raster>>& rasters) const {
        const int pad = 1;
        const int width = kAtlasWidth - 8;
        int x = 0, y = 0, shelf = 0;
        for (const auto& r : rasters) {
            for (std::size_t j = 0; j < r->slots.size(); ++j) {
                for (const ImFontGlyph& g : r->atlas.Fonts[static_cast<int>(j)]->Glyphs) {
                    int sx = 0, sy = 0, w = 0, h = 0;
                    if (!texels(*r, g, sx, sy, w, h)) continue;
                    if (x + w + pad > width) {
                        y += shelf;
                        x = shelf = 0;
                    }
                    x += w + pad;
                    shelf = std::max(shelf, h + pad);
                }
            }
        }
        return y + shelf;
    }

    // Builds the atlas from scratch: every slot with its starting characters and
    // whatever was loaded before, the placeholders, and room for more.
    void build_all() {
        if (faces[0].chars.empty()) faces[0] = read_face(font_data::regular());
        if (faces[1].chars.empty()) faces[1] = read_face(font_data::bold());
        for (const auto& [half, bold] : requested) {
            if (find(half, bold) == nullptr) add_slot(half, bold);
        }
        requested.clear();

        // The glyphs, rasterised in parallel.
        std::vector<Slot*> all;
        for (Slot& s : slots) {
            s.pending = s.base;
            s.pending.insert(s.pending.end(), s.loaded.begin(), s.loaded.end());
            std::sort(s.pending.begin(), s.pending.end());
            s.pending.erase(std::unique(s.pending.begin(), s.pending.end()), s.pending.end());
            s.loaded.clear();
            all.push_back(&s);
        }
        const auto rasters = rasterise(all, [](const Slot& s) -> const std::vector<ImWchar>& { return s.pending; });

        // The atlas itself holds only '?' per font (every font needs one glyph) and
        // reserves the placeholder blocks and the pool.
        atlas.Clear();
        pixels_dropped = false;
        std::vector<unsigned char>().swap(kept_rows);
        prepare_atlas(atlas);
        static const ImWchar kQuestion[] = {'?', '?', 0};
        for (Slot& s : slots) s.font = add_font(atlas, font_config(face(s), s.size(), kQuestion));
        std::size_t most = 1;
        for (const FaceInfo& f : faces) most = std::max(most, f.chars.size());
        block_rows = static_cast<int>((most + kBlockWidth - 1) / kBlockWidth);
        blocks_per_row = std::max(1, (kAtlasWidth - 8) / kBlockWidth);
        const int n = static_cast<int>(slots.size());
        const int block_lines = (n + blocks_per_row - 1) / blocks_per_row;
        const int region_id =
            atlas.AddCustomRectRegular(std::min(n, blocks_per_row) * kBlockWidth, block_lines * block_rows);
        const int pool_id = atlas.AddCustomRectRegular(kAtlasWidth - 8, pool_rows_for(rasters) + kPoolHeight);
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
        unsigned char* alpha = nullptr;
        int w = 0, h = 0;
        atlas.GetTexDataAsAlpha8(&alpha, &w, &h);
        AtlasChange ignored;
        copy_into_pool(rasters, ignored);
        for (Slot& s : slots) s.pending.clear();

        // Placeholders of the sizes in use, one slot per thread at a time.
        std::vector<Slot*> in_use;
        for (int i = 0; i < n; ++i) {
            Slot& s = slots[static_cast<std::size_t>(i)];
            s.block_x = region_x + (i % blocks_per_row) * kBlockWidth;
            s.block_y = region_y + (i / blocks_per_row) * block_rows;
            s.placeholders.clear();
            if (s.in_use) in_use.push_back(&s);
        }
        parallel_for(in_use.size(), [&](std::size_t i) { add_placeholders(*in_use[i]); });

        built = true;
        rebuild_needed = false;
    }

    // Runs body(0..count-1) on a few threads.
    template <class Body>
    static void parallel_for(std::size_t count, Body body) {
        const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
        NoContextWhileParallel guard;
        std::atomic<std::size_t> next{0};
        auto run = [&] {
            for (std::size_t i = next++; i < count; i = next++) body(i);
        };
        std::vector<std::thread> helpers;
        for (std::size_t t = 1; t < std::min(threads, count); ++t) helpers.emplace_back(run);
        run();
        for (std::thread& t : helpers) t.join();
    }

    void add_placeholders(Slot& s) {
        const FaceInfo& f = face(s);
        const double scale = s.size() / f.real_dim_units;
        const float u_scale = atlas.TexUvScale.x;
        const float v_scale = atlas.TexUvScale.y;
        s.placeholders.clear();
        // The glyphs already there, found in a sorted list, so the font's
        // lookup tables are built once, at the end.
        std::vector<ImWchar> present;
        present.reserve(static_cast<std::size_t>(s.font->Glyphs.Size));
        for (const ImFontGlyph& g : s.font->Glyphs) present.push_back(static_cast<ImWchar>(g.Codepoint));
        std::sort(present.begin(), present.end());
        s.font->Glyphs.reserve(s.font->Glyphs.Size + static_cast<int>(f.chars.size()));
        for (std::size_t i = 0; i < f.chars.size(); ++i) {
            const ImWchar c = f.chars[i];
            if (std::binary_search(present.begin(), present.end(), c)) continue;
            const int k = static_cast<int>(s.placeholders.size());
            const float u = (static_cast<float>(s.block_x + k % kBlockWidth) + 0.5f) * u_scale;
            const float v = (static_cast<float>(s.block_y + k / kBlockWidth) + 0.5f) * v_scale;
            const float advance = static_cast<float>(std::lround(f.advance_units[i] * scale));
            s.font->AddGlyph(nullptr, c, 0.0f, 0.0f, 1.0f, 1.0f, u, v, u, v, advance);
            s.placeholders.push_back(c);
        }
        s.font->BuildLookupTable();
    }

    // A size drawn for the first time gets its placeholders now, before the
    // frame lays out any text in it.
    ImFont* use(Slot& s) {
        if (!s.in_use) {
            s.in_use = true;
            if (built) add_placeholders(s);
        }
        return s.font;
    }

    Slot* find(int half_points, bool bold) {
        if (half_points >= 0 && half_points < kIndexedHalfPoints) {
            const int i = slot_index[static_cast<std::size_t>(index_key(half_points, bold))];
            return i < 0 ? nullptr : &slots[static_cast<std::size_t>(i)];
        }
        for (Slot& s : slots) {
            if (s.half_points == half_points && s.bold == bold) return &s;
        }
        return nullptr;
    }

    // Place for a w × h glyph in the pool (shelves filled left to right).
    bool allocate(int w, int h, int& x, int& y) {
        const int pad = atlas.TexGlyphPadding;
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

    // Rasterises the glyphs drawn as placeholders into the pool. False when the
    // pool ran out; the glyphs that did not fit stay pending.
    bool load_into_pool(AtlasChange& change) {
        std::vector<Slot*> todo;
        for (Slot& s : slots) {
            if (s.pending.empty()) continue;
            std::sort(s.pending.begin(), s.pending.end());
            s.pending.erase(std::unique(s.pending.begin(), s.pending.end()), s.pending.end());
            todo.push_back(&s);
        }
        if (todo.empty()) return true;
        const auto rasters = rasterise(todo, [](const Slot& s) -> const std::vector<ImWchar>& { return s.pending; });
        return copy_into_pool(rasters, change);
    }

    ImFontGlyph* glyph(Slot& s, ImWchar c) {
        ImFont* f = s.font;
        if (c >= f->IndexLookup.Size) return nullptr;
        const ImWchar i = f->IndexLookup[c];
        if (i == static_cast<ImWchar>(-1)) return nullptr;
        return &f->Glyphs[i];
    }
};

FontSet::FontSet() : impl_(std::make_unique<Impl>()) {}

FontSet::~FontSet() {
    if (impl_->builder.joinable()) impl_->builder.join();
}

void FontSet::start_build() {
    if (impl_->built || impl_->builder.joinable()) return;
    impl_->builder = std::thread([impl = impl_.get()] { impl->build_all(); });
}

void FontSet::build() {
    if (impl_->builder.joinable()) impl_->builder.join();
    if (!impl_->built) impl_->build_all();
}

ImFontAtlas* FontSet::atlas() { return &impl_->atlas; }

void FontSet::install() {
    ImGuiIO& io = ImGui::GetIO();
    io.UserData = this;
    io.FontDefault = get(kTextBody, false);
}

ImFont* FontSet::get(float size, bool bold) {
    const int half = static_cast<int>(std::lround(size * 2));
    if (Impl::Slot* s = impl_->find(half, bold)) return impl_->use(*s);
    // Not in the atlas yet: ask for it, and stand in with the nearest size of the face.
    bool asked = false;
    for (const auto& r : impl_->requested) asked = asked || (r.first == half && r.second == bold);
    if (!asked) impl_->requested.emplace_back(half, bold);
    impl_->rebuild_needed = true;
    Impl::Slot* best = nullptr;
    int best_gap = 1 << 30;
    for (Impl::Slot& s : impl_->slots) {
        if (s.bold != bold) continue;
        const int gap = std::abs(s.half_points - half);
        if (gap < best_gap) {
            best_gap = gap;
            best = &s;
        }
    }
    return best != nullptr ? impl_->use(*best) : nullptr;
}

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
            const int tx = static_cast<int>(uv.x * static_cast<float>(m.atlas.TexWidth)) - m.region_x;
            const int ty = static_cast<int>(uv.y * static_cast<float>(m.atlas.TexHeight)) - m.region_y;
            const int slot = (ty / m.block_rows) * m.blocks_per_row + tx / kBlockWidth;
            if (slot < 0 || slot >= static_cast<int>(m.slots.size())) continue;
            Impl::Slot& s = m.slots[static_cast<std::size_t>(slot)];
            const std::size_t k =
                static_cast<std::size_t>((ty % m.block_rows) * kBlockWidth + tx % kBlockWidth);
            if (k >= s.placeholders.size()) continue;
            const ImWchar c = s.placeholders[k];
            if (s.pending.empty() || s.pending.back() != c) s.pending.push_back(c);
        }
    }
}

AtlasChange FontSet::load_pending() {
    Impl& m = *impl_;
    AtlasChange change;
    if (!m.built) return change;
    if (!m.rebuild_needed && !m.load_into_pool(change)) m.rebuild_needed = true;
    if (m.rebuild_needed) {
        // Everything pending joins the base of the new atlas.
        for (Impl::Slot& s : m.slots) {
            s.base.insert(s.base.end(), s.pending.begin(), s.pending.end());
            std::sort(s.base.begin(), s.base.end());
            s.base.erase(std::unique(s.base.begin(), s.base.end()), s.base.end());
        }
        const bool installed = ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().UserData == this;
        m.build_all();
        if (installed) install();
        change = AtlasChange{};
        change.whole = true;
    }
    if (change.any()) ++m.changes;
    return change;
}

std::uint64_t FontSet::changes() const { return impl_->changes; }

void FontSet::drop_uploaded_pixels() {
    Impl& m = *impl_;
    if (!m.built || m.pixels_dropped || m.atlas.TexPixelsAlpha8 == nullptr) return;
    const auto width = static_cast<std::size_t>(m.atlas.TexWidth);
    m.kept_from = m.pool_y + m.shelf_y;
    const unsigned char* pixels = m.atlas.TexPixelsAlpha8;
    m.kept_rows.assign(pixels + static_cast<std::size_t>(m.kept_from) * width,
                       pixels + static_cast<std::size_t>(m.atlas.TexHeight) * width);
    m.atlas.ClearTexData();
    m.pixels_dropped = true;
}

const unsigned char* FontSet::pixel_rows(int first_row) const { return impl_->pixel_row(first_row); }

bool FontSet::has_pending() const {
    if (impl_->rebuild_needed) return true;
    for (const Impl::Slot& s : impl_->slots) {
        if (!s.pending.empty()) return true;
    }
    return false;
}

bool FontSet::has_glyph(float size, bool bold, ImWchar c) const {
    Impl::Slot* s = impl_->find(static_cast<int>(std::lround(size * 2)), bold);
    if (s == nullptr || s->font == nullptr) return false;
    const ImFontGlyph* g = impl_->glyph(*s, c);
    return g != nullptr && !impl_->is_placeholder(*g);
}

void apply_spacing(ImGuiStyle& style) {
    // ImGui has no minimum widget height: the vertical frame padding centres body
    // text in kInteractHeight (at least the 8 points of button margin).
    style.ItemSpacing = ImVec2(kItemSpacingX, kItemSpacingY);
    style.FramePadding = ImVec2(kButtonPaddingX, std::max(kButtonPaddingY, (kInteractHeight - kTextBody) / 2.0f));
}

ImFont* font(float size, bool bold) {
    if (ImGui::GetCurrentContext() == nullptr) return nullptr;
    auto* set = static_cast<FontSet*>(ImGui::GetIO().UserData);
    if (set == nullptr) return ImGui::GetFont();
    return set->get(size, bold);
}

}  // namespace pomi
