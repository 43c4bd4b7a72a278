#include "ui/window.h"

#include "ui/fonts.h"
#include "ui/input_keys.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace pomi {
namespace {

// Frames drawn at once after any input, so that clicks and newly opened
// popups settle (ImGui needs a frame or two after the event).
constexpr int kFramesAfterInput = 3;

bool is_input(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT: case SDL_TEXTEDITING:
        case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
        case SDL_WINDOWEVENT:
            return true;
        default:
            return false;
    }
}

// The back buffer as an image, rows from the top.
ScreenImage read_back_buffer(SDL_Window* window) {
    ScreenImage image;
    SDL_GL_GetDrawableSize(window, &image.width, &image.height);
    if (image.width <= 0 || image.height <= 0) return image;
    const auto w = static_cast<std::size_t>(image.width);
    const auto h = static_cast<std::size_t>(image.height);
    std::vector<std::uint8_t> bottom_up(w * h * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    image.rgba.resize(bottom_up.size());
    for (std::size_t y = 0; y < h; ++y) {
        std::copy_n(bottom_up.data() + (h - 1 - y) * w * 4, w * 4, image.rgba.data() + y * w * 4);
    }
    return image;
}

// The font atlas as one single-channel texture (a quarter of RGBA), read as
// white with the coverage as alpha. The ImGui backend's own font texture is
// made from a tiny stand-in atlas and never drawn with.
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
        if (id_ == 0) glGenTextures(1, &id_);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, id_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id_)));
    }

    void upload_rows(ImFontAtlas& atlas, int first_row, int end_row) {
        if (id_ == 0 || atlas.TexPixelsAlpha8 == nullptr || end_row <= first_row) return;
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, id_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first_row, atlas.TexWidth, end_row - first_row, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.TexPixelsAlpha8 + static_cast<std::size_t>(first_row) * atlas.TexWidth);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }

private:
    GLuint id_ = 0;
};

// Creates the backend's shaders and buffers; its font texture comes from a
// stand-in atlas so that the real one is never converted to RGBA.
void create_backend_objects(ImGuiIO& io) {
    static ImFontAtlas* stand_in = new ImFontAtlas();
    ImFontAtlas* real = io.Fonts;
    io.Fonts = stand_in;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    io.Fonts = real;
}

// Maximising: without a window manager (Xvfb) the request does nothing (SDL
// still reports the window as maximised), so when no window manager has put a
// frame around the window, it is set to the display's usable bounds instead.
class Maximiser {
public:
    explicit Maximiser(SDL_Window* window) : window_(window) {}

    void request() {
        SDL_MaximizeWindow(window_);
        check_after_ = 2;
    }

    // Once per frame, before the frame is drawn.
    void tick() {
        if (check_after_ == 0 || --check_after_ != 0) return;
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
            (top | left | bottom | right) != 0) {
            return;  // a window manager frames the window and maximises it
        }
        SDL_Rect usable;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &w, &h);
        if (x == usable.x && y == usable.y && w == usable.w && h == usable.h) return;
        SDL_SetWindowPosition(window_, usable.x, usable.y);
        SDL_SetWindowSize(window_, usable.w, usable.h);
    }

private:
    SDL_Window* window_;
    int check_after_ = 0;
};

// A fingerprint of everything a frame would draw.
std::size_t frame_look(const ImDrawData* data, int width, int height) {
    std::size_t h = 0;
    auto mix = [&h](const void* bytes, std::size_t size) {
        const std::size_t part = std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(bytes), size));
        h ^= part + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    };
    const int size[] = {width, height};
    mix(size, sizeof size);
    if (data == nullptr) return h;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const ImDrawList* list = data->CmdLists[i];
        mix(list->VtxBuffer.Data, static_cast<std::size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
        mix(list->IdxBuffer.Data, static_cast<std::size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            const std::size_t fields[] = {cmd.ElemCount, cmd.IdxOffset, cmd.VtxOffset,
                                          reinterpret_cast<std::size_t>(cmd.TextureId)};
            mix(fields, sizeof fields);
            mix(&cmd.ClipRect, sizeof cmd.ClipRect);
        }
    }
    return h;
}

std::string sdl_error(const char* what) {
    const char* e = SDL_GetError();
    return std::string(what) + ": " + (e != nullptr && e[0] != '\0' ? e : "unknown error");
}

}  // namespace

Status run_window(const WindowOptions& options, FontSet& fonts, const WindowCreator& creator) {
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return fail(sdl_error("SDL_Init"));
    // The font atlas builds on other threads while the window and its context
    // are made. Not before SDL_Init: that may fork a helper (a D-Bus launcher),
    // which is only safe while no other thread allocates.
    fonts.start_build();

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.maximised) flags |= SDL_WINDOW_MAXIMIZED;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          options.width, options.height, flags);
    if (window == nullptr) {
        Status error = fail(sdl_error("SDL_CreateWindow"));
        SDL_Quit();
        return error;
    }
    SDL_SetWindowMinimumSize(window, options.min_width, options.min_height);
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (gl == nullptr) {
        Status error = fail(sdl_error("SDL_GL_CreateContext"));
        SDL_DestroyWindow(window);
        SDL_Quit();
        return error;
    }
    SDL_GL_MakeCurrent(window, gl);
    SDL_GL_SetSwapInterval(1);
    Maximiser maximiser(window);
    if (options.maximised) maximiser.request();

    // The background build allocates through ImGui, which counts allocations in
    // the current context without a lock: no context exists until it is done.
    fonts.build();
    ImGui::CreateContext(fonts.atlas());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the window is kept between runs
    io.LogFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    create_backend_objects(io);
    AtlasTexture atlas_texture;
    atlas_texture.upload_all(*fonts.atlas());
    fonts.install();

    WindowClient client = creator();
    InjectedKeyPresser presser;
    std::vector<Key> injected;
    std::vector<ScreenImage> images;
    int extra_frames = 0;
    bool draw_now = true;
    Uint64 deadline = SDL_GetTicks64();
    bool running = true;
    std::size_t shown_look = 0;   // of the frame on screen
    bool window_changed = true;   // the window needs drawing whatever the frame looks like

    while (running) {
        // Wait for input, at most until the frame the last one asked for.
        SDL_Event event;
        bool have = false;
        if (!draw_now && extra_frames == 0) {
            const Uint64 now = SDL_GetTicks64();
            const int timeout = deadline > now ? static_cast<int>(std::min<Uint64>(deadline - now, 1000)) : 0;
            have = timeout > 0 ? SDL_WaitEventTimeout(&event, timeout) != 0 : SDL_PollEvent(&event) != 0;
        } else {
            have = SDL_PollEvent(&event) != 0;
        }
        while (have) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            if (is_input(event)) extra_frames = kFramesAfterInput;
            if (client.input != nullptr) {
                if (event.type == SDL_TEXTINPUT) client.input->add_text(event.text.text);
                if (event.type == SDL_KEYDOWN) {
                    if (auto key = key_from_sdl(event.key.keysym.sym)) client.input->add_key(*key, event.key.repeat != 0);
                }
            }
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_WINDOWEVENT) window_changed = true;  // exposed, resized, shown...
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                event.window.windowID == SDL_GetWindowID(window)) {
                running = false;
            }
            have = SDL_PollEvent(&event) != 0;
        }
        if (!running) break;
        if (extra_frames > 0) --extra_frames;

        // Between frames: glyphs drawn as placeholders in the last frame are loaded.
        const AtlasChange change = fonts.load_pending();
        if (change.whole) {
            atlas_texture.upload_all(*fonts.atlas());
        } else if (change.any()) {
            atlas_texture.upload_rows(*fonts.atlas(), change.first_row, change.end_row);
        }

        maximiser.tick();
        presser.before_new_frame(io, injected);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        if (client.input != nullptr) client.input->set_focus_at_start(io.WantTextInput);

        FrameContext frame{*client.input, std::move(images), false, 1.0, {}};
        images.clear();
        client.update(frame);

        ImGui::Render();
        fonts.note_drawn(ImGui::GetDrawData());
        int fb_w = 0, fb_h = 0;
        SDL_GL_GetDrawableSize(window, &fb_w, &fb_h);
        const bool screenshot =
            std::find(frame.commands.begin(), frame.commands.end(), WindowCommand::Screenshot) != frame.commands.end();
        // A frame that looks exactly like the one on screen is not drawn again:
        // software rendering would spend most of an idle second on it.
        const std::size_t look = frame_look(ImGui::GetDrawData(), fb_w, fb_h);
        if (look != shown_look || screenshot || window_changed || change.any()) {
            glViewport(0, 0, fb_w, fb_h);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            if (screenshot) images.push_back(read_back_buffer(window));
            SDL_GL_SwapWindow(window);
            shown_look = look;
            window_changed = false;
            if (client.presented) client.presented();
        }

        injected = client.input->take_injected_keys();
        client.input->clear();
        for (WindowCommand command : frame.commands) {
            if (command == WindowCommand::Maximise) maximiser.request();
            if (command == WindowCommand::Close) running = false;
        }
        draw_now = frame.repaint_now || !images.empty() || !injected.empty() || fonts.has_pending();
        const double within = std::clamp(frame.repaint_within_s, 0.0, 1.0);
        deadline = SDL_GetTicks64() + static_cast<Uint64>(within * 1000.0);
    }

    atlas_texture.destroy();  // while the OpenGL context still exists
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return ok();
}

}  // namespace pomi
