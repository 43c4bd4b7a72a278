// The window drawn by SDL's own renderer, for PCs whose OpenGL is older than
// 3.3: Direct3D on Windows, OpenGL 2.1 or software elsewhere.
#include "ui/window_renderer.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>

namespace pomi {
namespace {

// The font atlas as an RGBA texture, white with the coverage as alpha: SDL's
// renderers share no single-channel format. Rows are converted in bands, so
// no RGBA copy of the whole atlas is kept.
class AtlasTexture {
public:
    // The renderer is used only to create textures; this class never destroys it.
    explicit AtlasTexture(SDL_Renderer* renderer) : renderer_(renderer) {}
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;
    ~AtlasTexture() { destroy(); }

    // Clearing the pointer lets destroy run again, from stop_backends, ~SdlRenderer and this
    // destructor, with no second SDL_DestroyTexture.
    void destroy() {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }

    void upload_all(ImFontAtlas& atlas) {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
        // The old texture goes first, so an atlas rebuilt at a new size gets a texture of that
        // size.
        destroy();
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (texture_ == nullptr) {
            SDL_Log("%s", sdl_error("SDL_CreateTexture (font atlas)").c_str());
            // texture_ stays null, so later upload_rows calls return at once.
            return;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        upload_rows(atlas, pixels, 0, h);
        // The atlas is pointed at the texture only after every row has been uploaded.
        atlas.SetTexID(static_cast<ImTextureID>(texture_));
    }

    void upload_rows(const ImFontAtlas& atlas, const unsigned char* pixels, int first_row, int end_row) {
        // `pixels` starts at the atlas row first_row, not at row 0, and the texture must already
        // exist.
        if (texture_ == nullptr || pixels == nullptr || end_row <= first_row) return;
        constexpr int kBand = 64;
        const auto w = static_cast<std::size_t>(atlas.TexWidth);
        // The buffer is kept between calls and holds one full band: kBand rows at the atlas width,
        // four bytes per pixel.
        band_.resize(w * kBand * 4);
        for (int y = first_row; y < end_row; y += kBand) {
            const int rows = std::min(kBand, end_row - y);
            // Example: first_row 100 and end_row 230 give bands at rows 100 (64 rows), 164 (64)
            // and 228 (2), read from pixels at offsets of 0, 64 and 128 rows.
            const unsigned char* alpha = pixels + static_cast<std::size_t>(y - first_row) * w;
            for (std::size_t i = 0; i < w * static_cast<std::size_t>(rows); ++i) {
                band_[4 * i] = 255;
                band_[4 * i + 1] = 255;
                band_[4 * i + 2] = 255;
                band_[4 * i + 3] = alpha[i];
            }
            const SDL_Rect rect{0, y, atlas.TexWidth, rows};
            // The pitch is one full RGBA row, TexWidth * 4 bytes, which matches how band_ was
            // filled.
            SDL_UpdateTexture(texture_, &rect, band_.data(), atlas.TexWidth * 4);
        }
    }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::vector<std::uint8_t> band_;
};

class SdlRenderer final : public WindowRenderer {
public:
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer), atlas_(renderer) {}
    ~SdlRenderer() override {
        // The atlas texture was made by renderer_, so it is destroyed before the renderer.
        atlas_.destroy();
        SDL_DestroyRenderer(renderer_);
    }

    void start_backends() override {
        ImGui_ImplSDL2_InitForSDLRenderer(window_);
        ImGui_ImplSDLRenderer_Init(renderer_);
        create_with_stand_in_atlas(ImGui_ImplSDLRenderer_CreateDeviceObjects);
    }
    void upload_atlas(ImFontAtlas& atlas) override { atlas_.upload_all(atlas); }
    void upload_atlas_rows(ImFontAtlas& atlas, const unsigned char* pixels, int first_row, int end_row) override {
        atlas_.upload_rows(atlas, pixels, first_row, end_row);
    }
    void new_frame() override {
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    }
    void drawable_size(int& width, int& height) override { SDL_GetRendererOutputSize(renderer_, &width, &height); }
    void draw(ImDrawData* data, ScreenImage* shot) override {
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // Each frame is cleared to opaque black before the toolkit's draw lists go on top.
        SDL_RenderClear(renderer_);
        ImGui_ImplSDLRenderer_RenderDrawData(data);
        // The screenshot is read before SDL_RenderPresent, while the target still holds this
        // frame.
        if (shot != nullptr) *shot = read_back();
        SDL_RenderPresent(renderer_);
    }
    void stop_backends() override {
        atlas_.destroy();
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }

private:
    // The drawn frame, rows from the top.
    ScreenImage read_back() {
        ScreenImage image;
        drawable_size(image.width, image.height);
        // A zero-sized output gives an image with no pixels instead of a read.
        if (image.width <= 0 || image.height <= 0) return image;
        image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0)
            return {};
        return image;
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    AtlasTexture atlas_;
};

}  // namespace

Result<RenderedWindow> open_sdl_renderer_window(const std::string& title, int width, int height, unsigned flags) {
    SDL_GL_ResetAttributes();  // SDL's OpenGL renderer asks for the context it needs, not a 3.3 core one
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (window == nullptr) return refuse(sdl_error("SDL_CreateWindow"));
    // An accelerated renderer with vsync is tried first, then the software one; only when both
    // fail is the window destroyed and the error returned.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        // The error text is taken before SDL_DestroyWindow runs, so later SDL calls cannot replace
        // it.
        std::string error = sdl_error("SDL_CreateRenderer");
        SDL_DestroyWindow(window);
        return refuse(std::move(error));
    }
    return RenderedWindow{window, std::make_unique<SdlRenderer>(window, renderer)};
}

}  // namespace pomi
