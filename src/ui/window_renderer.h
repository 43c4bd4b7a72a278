#pragma once
// What draws ImGui's frames into the window: OpenGL 3.3 where the driver
// offers it, SDL's own renderer (Direct3D, older OpenGL or software) where
// it does not. Both draw the same frames, keep the font atlas as a texture
// that takes newly loaded rows, and read the finished frame back for a
// screenshot.
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "core/src/result.h"
#include "ui/screen_image.h"

struct SDL_Window;

namespace pomi {

class WindowRenderer {
public:
    virtual ~WindowRenderer() = default;

    // Starts ImGui's platform and renderer backends for the window (the ImGui
    // context exists); their own font texture comes from a stand-in atlas, so
    // the real one is never converted to RGBA by them.
    virtual void start_backends() = 0;
    // Uploads the whole atlas (again), or only rows [first_row, end_row),
    // whose pixels begin at `rows`.
    virtual void upload_atlas(ImFontAtlas& atlas) = 0;
    virtual void upload_atlas_rows(ImFontAtlas& atlas, const unsigned char* rows, int first_row, int end_row) = 0;
    // Before ImGui::NewFrame.
    virtual void new_frame() = 0;
    // The size in pixels of what is drawn.
    virtual void drawable_size(int& width, int& height) = 0;
    // Clears, draws the frame, reads it back into `shot` when given, and shows it.
    virtual void draw(ImDrawData* data, ScreenImage* shot) = 0;
    // Lets go of the atlas texture and the backends, while the ImGui context still exists.
    virtual void stop_backends() = 0;
};

// Runs a backend's CreateDeviceObjects with a stand-in atlas in place of the
// real one, so the backend never converts the real atlas to RGBA: the
// renderer uploads it itself, in rows as they are loaded.
inline void create_with_stand_in_atlas(bool (*create_device_objects)()) {
    ImGuiIO& io = ImGui::GetIO();
    static ImFontAtlas* stand_in = new ImFontAtlas();
    ImFontAtlas* real = io.Fonts;
    io.Fonts = stand_in;
    create_device_objects();
    io.Fonts = real;
}

// The window and its renderer, as opened.
struct RenderedWindow {
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowRenderer> renderer;
};

// Opens an OpenGL window with a 3.3 core context: `flags` are SDL's window flags
// besides SDL_WINDOW_OPENGL. Fails with SDL's words when the window or the
// context cannot be made; then nothing is left open.
Result<RenderedWindow> open_gl_window(const std::string& title, int width, int height, unsigned flags);

// Opens a window drawn by SDL's renderer (accelerated where it can be, else
// software). Fails with SDL's words; then nothing is left open.
Result<RenderedWindow> open_sdl_renderer_window(const std::string& title, int width, int height, unsigned flags);

// SDL's text of the last failure of `what`.
std::string sdl_error(const char* what);

}  // namespace pomi
