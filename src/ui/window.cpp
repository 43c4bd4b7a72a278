#include "ui/window.h"

#include "core/src/clock.h"
#include "platform/free_memory.h"
#include "platform/input_clock.h"
#include "ui/fonts.h"
#include "ui/input_keys.h"
#include "ui/key_batch.h"
#include "ui/key_dating.h"
#include "ui/window_fit.h"
#include "ui/window_renderer.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pomi {
namespace {

// Frames drawn at once after any input, so that clicks and newly opened
// popups settle (ImGui needs a frame or two after the event).
constexpr int kFramesAfterInput = 3;

// The event that wakes the loop from other threads (0 while no window runs),
// and the lock that keeps a wake from meeting SDL's shutdown.
std::mutex wake_lock;
Uint32 wake_event = 0;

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

// The window on its display: its least inner size is the wanted one or what
// the work area holds inside the frame, whichever is smaller, and a window
// that is not maximised is kept within the work area (checked when it is
// shown, resized, restored or moved to another display, once the frame is
// known). Maximising: without a window manager (Xvfb) the request does
// nothing (SDL still reports the window as maximised), so when no window
// manager has put a frame around the window, it is set to the display's
// usable bounds instead, and set again after any later change of the window
// (an early configure event the system delivers late can report the size the
// window was created with).
class WorkAreaFit {
public:
    WorkAreaFit(SDL_Window* window, InnerSize wanted) : window_(window), wanted_(wanted) { fit(); }

    void request_maximise() {
        SDL_MaximizeWindow(window_);
        check_after_ = 2;
    }
    void window_event(Uint8 event) {
        switch (event) {
            case SDL_WINDOWEVENT_SHOWN: case SDL_WINDOWEVENT_SIZE_CHANGED: case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED: case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                refit_ = true;
                refill_ = true;
                break;
            case SDL_WINDOWEVENT_MOVED:
                refill_ = true;
                break;
            default:
                break;
        }
    }

    // Once per frame, before the frame is drawn.
    void tick() {
        if (refit_) {
            refit_ = false;
            fit();
        }
        if (refill_ && filled_) fill_without_manager();
        refill_ = false;
        if (check_after_ == 0 || --check_after_ != 0) return;
        filled_ = true;
        fill_without_manager();
    }

private:
    std::optional<ScreenBox> work_area() const {
        SDL_Rect usable;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return std::nullopt;
        return ScreenBox{usable.x, usable.y, usable.w, usable.h};
    }
    FrameEdges frame() const {
        FrameEdges edges;
        if (SDL_GetWindowBordersSize(window_, &edges.top, &edges.left, &edges.bottom, &edges.right) != 0) return {};
        return edges;
    }
    ScreenBox inner() const {
        ScreenBox box;
        SDL_GetWindowPosition(window_, &box.x, &box.y);
        SDL_GetWindowSize(window_, &box.w, &box.h);
        return box;
    }
    // A maximised window with no frame around it (no window manager) is given the work area.
    void fill_without_manager() {
        if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) == 0) return;
        const FrameEdges edges = frame();
        if ((edges.top | edges.left | edges.bottom | edges.right) != 0) return;  // a window manager maximises it
        const std::optional<ScreenBox> area = work_area();
        if (!area || inner() == *area) return;
        SDL_SetWindowPosition(window_, area->x, area->y);
        SDL_SetWindowSize(window_, area->w, area->h);
    }
    void fit() {
        const std::optional<ScreenBox> area = work_area();
        if (!area) {
            SDL_SetWindowMinimumSize(window_, wanted_.w, wanted_.h);
            return;
        }
        const FrameEdges edges = frame();
        const InnerSize least = least_inner_size(wanted_, *area, edges);
        SDL_SetWindowMinimumSize(window_, least.w, least.h);
        if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0) return;
        const ScreenBox now = inner();
        const ScreenBox fitted = inner_box_within(now, *area, edges, least);
        if (fitted == now) return;
        SDL_SetWindowSize(window_, fitted.w, fitted.h);
        SDL_SetWindowPosition(window_, fitted.x, fitted.y);
    }

    SDL_Window* window_;
    InnerSize wanted_;
    int check_after_ = 0;
    bool refit_ = false;
    bool refill_ = false;
    bool filled_ = false;  // the first fill is done: later changes are filled again
};

// The pointer where SDL's own motion events left it, once one came since the
// window last moved (until then the place relative to the window is out of
// date, and the backend's own reading stays). ImGui's SDL backend reads the
// desktop-wide pointer, which SDL refreshes on X11 only from raw input
// events: a pointer moved without them (XTest, some remote desktops) kept its
// old place, and no control under it looked hovered, until a click.
void pointer_from_events(SDL_Window* window, bool moved_since, ImGuiIO& io) {
    if (!moved_since || SDL_GetMouseFocus() != window) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
}

// SDL's drivers that draw into memory only, or no driver at all.
bool shows_nothing(const char* driver) {
    const std::string_view name = driver != nullptr ? driver : "";
    return name.empty() || name == "offscreen" || name == "dummy";
}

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

// Everything the frame loop works with, from the open window to its close.
struct Runner {
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowRenderer> renderer;
    std::unique_ptr<WorkAreaFit> fit;
    WindowClient client;
    InputLayer own_input;  // for a client that brings no input layer of its own
    InputLayer* input = &own_input;
    InjectedKeyPresser presser;
    KeyBatch keys;
    KeyDating dating;  // read by SDL's event filter as the events are posted
    std::optional<platform::InputClock> input_clock;  // the system's clock of the window's input
    Uint64 clock_asked_at = 0;
    std::vector<Key> injected;
    std::vector<ScreenImage> images;
    int extra_frames = 0;
    bool draw_now = true;
    Uint64 deadline = 0;
    bool running = true;
    std::size_t shown_look = 0;  // of the frame on screen
    bool window_changed = true;  // the window needs drawing whatever the frame looks like
    std::optional<std::int64_t> shown_at;  // when the last frame was on screen
    // Times the loop ran a frame for its timer alone, no event come, since the
    // last input; and that count as the last frame started.
    int timer_wakes_since_input = 0;
    int shown_timer_wakes = 0;
    bool pointer_moved = false;  // SDL saw the pointer move since the window last moved
};

// SDL's event filter, called as each event is posted: the system's
// messages are read for their times and go no further, and a key press is
// stamped with when the system says it was typed. Where the program reads the
// system's input clock itself, it is read beside each message. Events other
// threads post (a wake) pass untouched.
int SDLCALL post_event(void* runner, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT && event->type != SDL_KEYDOWN) return 1;
    Runner& r = *static_cast<Runner*>(runner);
    if (event->type == SDL_SYSWMEVENT && r.input_clock) {
        if (const std::optional<platform::InputClockReading> now = r.input_clock->read()) r.dating.bound(*now);
    }
    const std::optional<platform::InputEventTime> key_time =
        event->type == SDL_KEYDOWN ? platform::current_key_message_time() : std::nullopt;
    return r.dating.post(*event, key_time) ? 1 : 0;
}

// How often the system's input clock is asked for by a round trip where the
// program cannot read it itself, and how many asks start the relation.
constexpr Uint64 kClockAskEveryMillis = 60'000;
constexpr int kFirstClockAsks = 3;

// Asks the system's input clock (a round trip) and keeps what it says about
// the clocks; later only where the program cannot read that clock itself,
// once in a while, since the clocks drift apart.
void ask_input_clock(Runner& r, int times) {
    for (int i = 0; i < times; ++i) {
        if (const std::optional<platform::InputClockReading> reading = r.input_clock->ask()) r.dating.bound(*reading);
    }
    r.clock_asked_at = SDL_GetTicks64();
}

// The window with OpenGL 3.3 where the driver offers it, else with SDL's renderer.
Result<RenderedWindow> open_rendered_window(const WindowOptions& options) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.maximised) flags |= SDL_WINDOW_MAXIMIZED;
    Result<RenderedWindow> gl = open_gl_window(options.title, options.width, options.height, flags);
    if (gl) return gl;
    Result<RenderedWindow> sdl = open_sdl_renderer_window(options.title, options.width, options.height, flags);
    if (sdl) {
        SDL_RendererInfo info{};
        SDL_Renderer* renderer = SDL_GetRenderer(sdl->window);
        const char* name = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "?";
        std::fprintf(stderr, "포미 주차: OpenGL 3.3 대신 SDL 렌더러(%s)로 그려요 (%s)\n", name, gl.error().text().c_str());
        return sdl;
    }
    return refuse(gl.error().text() + "; " + sdl.error().text());
}

// SDL, the window, its renderer and the ImGui context with the fonts installed, then the client.
Status open(Runner& r, const WindowOptions& options, FontSet& fonts, const WindowCreator& creator) {
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return refuse(sdl_error("SDL_Init"));
    // When it cannot reach the display (an X server that refused the
    // connection), SDL falls back to a driver that draws into memory: the
    // program would run with a window nobody can see, holding the lock that
    // turns away a second start. The drivers that show a window are tried
    // once more each; when none opens, their own reasons are the error.
    if (shows_nothing(SDL_GetCurrentVideoDriver())) {
        std::string reasons;
        bool opened = false;
        for (int i = 0; i < SDL_GetNumVideoDrivers() && !opened; ++i) {
            const char* name = SDL_GetVideoDriver(i);
            if (shows_nothing(name)) continue;
            opened = SDL_VideoInit(name) == 0;
            if (!opened) reasons += std::string("; ") + name + ": " + SDL_GetError();
        }
        if (!opened) {
            SDL_Quit();
            return refuse("SDL_Init: 화면에 닿지 못해 보이지 않는 드라이버만 남았어요" + reasons);
        }
    }
    // The font atlas builds on other threads while the window and its renderer
    // are made. Not before SDL_Init: that may fork a helper (a D-Bus launcher),
    // which is only safe while no other thread allocates.
    fonts.start_build();
    Result<RenderedWindow> opened = open_rendered_window(options);
    if (!opened) {
        SDL_Quit();
        return fail(opened.error());
    }
    r.window = opened->window;
    // Keys are dated by the system's own times, which its messages carry.
    r.input_clock.emplace(r.window);
    ask_input_clock(r, kFirstClockAsks);
    SDL_SetEventFilter(post_event, &r);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    r.renderer = std::move(opened->renderer);
    r.fit = std::make_unique<WorkAreaFit>(r.window, InnerSize{options.min_width, options.min_height});
    if (options.maximised) r.fit->request_maximise();

    // The background build allocates through ImGui, which counts allocations in
    // the current context without a lock: no context exists until it is done.
    fonts.build();
    ImGui::CreateContext(fonts.atlas());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the window is kept between runs
    io.LogFilename = nullptr;
    take_repeats_from_keyboard(io);
    r.renderer->start_backends();
    r.renderer->upload_atlas(*fonts.atlas());
    fonts.drop_uploaded_pixels();
    fonts.install();

    r.client = creator();
    if (r.client.input != nullptr) r.input = r.client.input;
    r.input->watch_pastes(io);
    platform::return_free_memory();  // the fonts' scratch memory, freed on their threads
    r.deadline = SDL_GetTicks64();
    std::lock_guard lock(wake_lock);
    const Uint32 registered = SDL_RegisterEvents(1);
    wake_event = registered != static_cast<Uint32>(-1) ? registered : 0;
    return ok();
}

// Waits for input, at most until the frame the last one asked for, and hands
// every event this frame takes on (ui/key_batch.h), each key dated by when it
// reached the program. False once the window is to close.
bool pump(Runner& r) {
    SDL_Event event;
    bool have = false;
    if (std::optional<SDL_Event> kept = r.keys.start()) {
        event = *kept;
        have = true;
    } else if (!r.draw_now && r.extra_frames == 0) {
        const Uint64 now = SDL_GetTicks64();
        const int timeout = r.deadline > now ? static_cast<int>(std::min<Uint64>(r.deadline - now, 1000)) : 0;
        have = timeout > 0 ? SDL_WaitEventTimeout(&event, timeout) != 0 : SDL_PollEvent(&event) != 0;
        if (!have) ++r.timer_wakes_since_input;
    } else {
        have = SDL_PollEvent(&event) != 0;
    }
    ImGuiIO& io = ImGui::GetIO();
    for (; have; have = SDL_PollEvent(&event) != 0) {
        if (!r.keys.takes(event)) break;
        // A key press carries when it was typed (post_event); any other
        // event when SDL took it in from the system.
        const std::int64_t arrived = event_time(event.common.timestamp, SDL_GetTicks(), clock::mono_millis());
        if (!feed_key_event(event, arrived, *r.input, io)) ImGui_ImplSDL2_ProcessEvent(&event);
        if (is_input(event)) {
            r.extra_frames = kFramesAfterInput;
            r.timer_wakes_since_input = 0;
        }
        if (event.type == SDL_QUIT) r.running = false;
        if (event.type == SDL_MOUSEMOTION) r.pointer_moved = true;
        if (event.type == SDL_WINDOWEVENT) {
            r.window_changed = true;  // exposed, resized, shown...
            if (event.window.event == SDL_WINDOWEVENT_MOVED) r.pointer_moved = false;
            r.fit->window_event(event.window.event);
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
            event.window.windowID == SDL_GetWindowID(r.window)) {
            r.running = false;
        }
    }
    if (r.extra_frames > 0) --r.extra_frames;
    return r.running;
}

// One frame: glyphs loaded, the client's update, the drawing when the frame
// looks different from the one on screen (or a screenshot is asked for), and
// the client's window commands.
void render(Runner& r, FontSet& fonts) {
    // Between frames: glyphs drawn as placeholders in the last frame are loaded.
    const AtlasChange change = fonts.load_pending();
    if (change.whole) {
        r.renderer->upload_atlas(*fonts.atlas());
        fonts.drop_uploaded_pixels();
        platform::return_free_memory();
    } else if (change.any()) {
        r.renderer->upload_atlas_rows(*fonts.atlas(), fonts.pixel_rows(change.first_row), change.first_row,
                                      change.end_row);
    }

    ImGuiIO& io = ImGui::GetIO();
    r.fit->tick();
    r.presser.before_new_frame(io, r.injected);
    r.renderer->new_frame();
    pointer_from_events(r.window, r.pointer_moved, io);
    ImGui::NewFrame();
    r.input->set_focus_at_start(io.WantTextInput);

    FrameContext frame{*r.input, std::move(r.images), false, 1.0, {}, r.shown_at, r.shown_timer_wakes};
    const int timer_wakes = r.timer_wakes_since_input;
    r.images.clear();
    if (r.client.update) r.client.update(frame);

    ImGui::Render();
    fonts.note_drawn(ImGui::GetDrawData());
    int fb_w = 0, fb_h = 0;
    r.renderer->drawable_size(fb_w, fb_h);
    const bool screenshot =
        std::find(frame.commands.begin(), frame.commands.end(), WindowCommand::Screenshot) != frame.commands.end();
    // A frame that looks exactly like the one on screen is not drawn again:
    // software rendering would spend most of an idle second on it.
    const std::size_t look = frame_look(ImGui::GetDrawData(), fb_w, fb_h);
    const bool changed = look != r.shown_look;
    if (changed || screenshot || r.window_changed || change.any()) {
        ScreenImage shot;
        r.renderer->draw(ImGui::GetDrawData(), screenshot ? &shot : nullptr);
        if (screenshot) r.images.push_back(std::move(shot));
        r.shown_look = look;
        r.window_changed = false;
        if (r.client.presented) r.client.presented();
    }
    // The events that came while the frame was made are taken in (and dated)
    // before it counts as on screen: they were typed before it could be seen.
    SDL_PumpEvents();
    r.shown_at = clock::mono_millis();
    r.shown_timer_wakes = timer_wakes;
    if (!r.input_clock->read() && SDL_GetTicks64() - r.clock_asked_at >= kClockAskEveryMillis) ask_input_clock(r, 1);

    r.injected = r.input->take_injected_keys();
    r.input->clear();
    for (WindowCommand command : frame.commands) {
        if (command == WindowCommand::Maximise) r.fit->request_maximise();
        if (command == WindowCommand::Close) r.running = false;
    }
    // A frame that changed the picture is followed by another at once: the
    // toolkit settles what a click or a new window started (a popup is
    // measured in one frame and shown in the next, hovering follows a moved
    // control), so the result stands on screen before the loop waits again.
    r.draw_now = frame.repaint_now || changed || !r.images.empty() || !r.injected.empty() || fonts.has_pending();
    const double within = std::clamp(frame.repaint_within_s, 0.0, 1.0);
    r.deadline = SDL_GetTicks64() + static_cast<Uint64>(within * 1000.0);
}

// The renderer's textures and backends, the ImGui context, the window and SDL, in that order.
void close(Runner& r) {
    {
        std::lock_guard lock(wake_lock);
        wake_event = 0;
    }
    SDL_SetEventFilter(nullptr, nullptr);
    r.renderer->stop_backends();
    ImGui::DestroyContext();
    r.renderer.reset();
    SDL_DestroyWindow(r.window);
    SDL_Quit();
}

}  // namespace

Status run_window(const WindowOptions& options, FontSet& fonts, const WindowCreator& creator) {
    Runner runner;
    if (Status opened = open(runner, options, fonts, creator); !opened) return opened;
    while (pump(runner)) render(runner, fonts);
    close(runner);
    return ok();
}

void wake_window() {
    std::lock_guard lock(wake_lock);
    if (wake_event == 0) return;
    SDL_Event event{};
    event.type = wake_event;
    SDL_PushEvent(&event);
}

}  // namespace pomi
