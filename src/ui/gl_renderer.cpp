// The OpenGL 3.3 renderer of the window.
#include "ui/window_renderer.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>

namespace pomi {
namespace {

// The back buffer as an image, rows from the top.
ScreenImage read_back_buffer(SDL_Window* window) {
    ScreenImage image;
    // The drawable size can differ from the window size on high-density displays, so the image is
    // measured in drawable pixels.
    SDL_GL_GetDrawableSize(window, &image.width, &image.height);
    // A drawable with no area, such as a minimised window, gives an image with no pixels.
    if (image.width <= 0 || image.height <= 0) return image;
    const auto w = static_cast<std::size_t>(image.width);
    const auto h = static_cast<std::size_t>(image.height);
    // OpenGL returns rows starting from the bottom, so they are read into a separate buffer and
    // flipped below.
    std::vector<std::uint8_t> bottom_up(w * h * 4);
    glReadBuffer(GL_BACK);
    // Alignment 1 keeps rows packed at exactly w*4 bytes, which matches the offsets used in the
    // copy.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    image.rgba.resize(bottom_up.size());
    for (std::size_t y = 0; y < h; ++y) {
        // Output row y comes from input row h-1-y: with h = 3, output row 0 is input row 2 and row
        // 2 is input row 0.
        std::copy_n(bottom_up.data() + (h - 1 - y) * w * 4, w * 4, image.rgba.data() + y * w * 4);
    }
    return image;
}

// The font atlas as one single-channel texture (a quarter of RGBA), read as
// white with the coverage as alpha.
class AtlasTexture {
public:
    AtlasTexture() = default;
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;
    ~AtlasTexture() { destroy(); }

    void destroy() {
        if (id_ != 0) glDeleteTextures(1, &id_);
        id_ = 0;
    }

    void upload_all(ImFontAtlas& atlas) {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
        // The texture name is created once and reused when a rebuilt atlas is uploaded again;
        // glTexImage2D then reallocates it at the new size.
        if (id_ == 0) glGenTextures(1, &id_);
        GLint bound = 0;
        // The current binding is saved here and restored after the upload, so the ImGui backend's
        // texture state is left as it was.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, id_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The texture is sampled as (1, 1, 1, coverage), so the single red channel works as alpha
        // on white.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // GL_R8 stores one byte per texel, a quarter of what RGBA would take for the same atlas.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        // ImGui draw commands carry this id, which the OpenGL backend binds when it draws text.
        atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id_)));
    }

    void upload_rows(const ImFontAtlas& atlas, const unsigned char* rows, int first_row, int end_row) {
        // Row uploads are skipped until upload_all has created the texture, and also for an empty
        // range or missing pixels.
        if (id_ == 0 || rows == nullptr || end_row <= first_row) return;
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, id_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // `rows` must hold end_row - first_row rows of TexWidth bytes each; for example, rows 100
        // to 140 send 40 rows that start at texture row 100.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first_row, atlas.TexWidth, end_row - first_row, GL_RED, GL_UNSIGNED_BYTE,
                        rows);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }

private:
    GLuint id_ = 0;
};

class GlRenderer final : public WindowRenderer {
public:
    GlRenderer(SDL_Window* window, SDL_GLContext gl) : window_(window), gl_(gl) {}
    // The renderer owns the GL context and deletes it; the SDL window is not destroyed here.
    ~GlRenderer() override { SDL_GL_DeleteContext(gl_); }

    void start_backends() override {
        ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
        ImGui_ImplOpenGL3_Init("#version 330 core");
        create_with_stand_in_atlas(ImGui_ImplOpenGL3_CreateDeviceObjects);
    }
    void upload_atlas(ImFontAtlas& atlas) override { atlas_.upload_all(atlas); }
    void upload_atlas_rows(ImFontAtlas& atlas, const unsigned char* rows, int first_row, int end_row) override {
        atlas_.upload_rows(atlas, rows, first_row, end_row);
    }
    void new_frame() override {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    }
    void drawable_size(int& width, int& height) override { SDL_GL_GetDrawableSize(window_, &width, &height); }
    // The back buffer is cleared to opaque black, and the screenshot is read before the swap,
    // because OpenGL leaves the back buffer's contents undefined after a swap.
    void draw(ImDrawData* data, ScreenImage* shot) override {
        int width = 0, height = 0;
        drawable_size(width, height);
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(data);
        if (shot != nullptr) *shot = read_back_buffer(window_);
        SDL_GL_SwapWindow(window_);
    }
    void stop_backends() override {
        // The atlas texture is deleted before the OpenGL backend shuts down.
        atlas_.destroy();  // while the OpenGL context still exists
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }

private:
    SDL_Window* window_;
    SDL_GLContext gl_;
    AtlasTexture atlas_;
};

}  // namespace

std::string sdl_error(const char* what) {
    const char* e = SDL_GetError();
    // An empty or null SDL message is reported as "unknown error" after the given prefix.
    return std::string(what) + ": " + (e != nullptr && e[0] != '\0' ? e : "unknown error");
}

Result<RenderedWindow> open_gl_window(const std::string& title, int width, int height, unsigned flags) {
    // These attributes must be set before the window is created; the 3.3 core profile matches the
    // "#version 330 core" string given to the backend.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          flags | SDL_WINDOW_OPENGL);
    if (window == nullptr) return refuse(sdl_error("SDL_CreateWindow"));
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (gl == nullptr) {
        // The SDL message is copied before the window is destroyed, because destroying the window
        // may replace it.
        std::string error = sdl_error("SDL_GL_CreateContext");
        SDL_DestroyWindow(window);
        return refuse(std::move(error));
    }
    SDL_GL_MakeCurrent(window, gl);
    // A swap interval of 1 makes each buffer swap wait for the display's refresh.
    SDL_GL_SetSwapInterval(1);
    return RenderedWindow{window, std::make_unique<GlRenderer>(window, gl)};
}

}  // namespace pomi
