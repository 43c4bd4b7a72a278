/*
 * Opens an SDL window with an OpenGL 3.3 core context and runs an ImGui frame loop until the
 * window is closed or the callback stops it. The order of setup matters: the GL context is made
 * current before ImGui's OpenGL backend is initialised. Each frame polls events, draws one text
 * line sized to the drawable, swaps buffers and then reports the frame number to `shown`.
 */
#include "bare_window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>

namespace bench {

bool run_bare_window(const std::function<bool(int)>& shown) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_MAXIMIZED);
    if (window == nullptr) return false;
    // Without a window manager (Xvfb) nothing maximises it: it takes the
    // display's usable bounds itself, as the program's window does.
    SDL_Rect usable;
    // A negative display index means the lookup failed; it then falls back to display 0.
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable) == 0) {
        SDL_SetWindowPosition(window, usable.x, usable.y);
        SDL_SetWindowSize(window, usable.w, usable.h);
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (gl == nullptr) return false;
    SDL_GL_MakeCurrent(window, gl);
    SDL_GL_SetSwapInterval(1);
    ImGui::CreateContext();
    // A null ini name keeps ImGui from reading or writing a layout file.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    bool open = true;
    for (int frame = 1; open; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            if (event.type == SDL_QUIT) open = false;
        }
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ImGui::Begin("bare");
        ImGui::Text("frame %d", frame);
        ImGui::End();
        ImGui::Render();
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        SDL_GL_SwapWindow(window);
        // `shown` is called even in the frame that saw SDL_QUIT, so a quit during frame 5 still
        // reports frame 5 before the loop ends.
        open = shown(frame) && open;
    }
    return true;
}

}  // namespace bench
