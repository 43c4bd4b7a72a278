#pragma once
// A window without a screen, for tests and benchmarks: an ImGui context of a
// fixed size whose frames run exactly as in the real window (input layer,
// keyboard events taken and dated as the window takes them, injected keys,
// glyph loading, window commands), with a fixed DeltaTime. Screenshots are
// answered with a plain grey image of the window's size.
//
//   FontSet fonts;              // built on first use
//   InputLayer input;
//   HeadlessWindow win(fonts, input, [&](FrameContext& f) { app.update(f); });
//   win.type("1234"); win.press(Key::Enter); win.frame();  // Enter let go in the next frame
//   win.click({1400, 600});     // two frames: press, release
//
// Keyboard events wait in a queue, stamped with the clock's time when they
// are queued, and each frame takes what the window's frame would take of
// them (ui/key_batch.h): at most one press, so a press queued after another
// comes in a later frame.
#include "ui/frame_context.h"
#include "ui/input.h"
#include "ui/input_keys.h"

#include <imgui.h>

#include <SDL_events.h>

#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/key_batch.h"
#include "ui/key_dating.h"

namespace pomi {

class FontSet;

class HeadlessWindow {
public:
    HeadlessWindow(FontSet& fonts, InputLayer& input, std::function<void(FrameContext&)> update,
                   ImVec2 size = ImVec2(1600.0f, 900.0f));
    ~HeadlessWindow();
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    // Keyboard input for the next frames: typed text (as an input method
    // sends it, without a key); a key pressed and let go, or an auto-repeat
    // of a held key (no release); a key going down or up alone.
    void type(std::string_view text);
    void press(Key key, bool repeat = false);
    void key_down(Key key, bool repeat = false);
    void key_up(Key key);
    // A key pressed and let go at `typed_at` on the clock by the system's
    // own time of the key, taken in by the window only now (a busy PC reads
    // it late): dated as the window dates such a press (ui/key_dating.h).
    void press_typed_at(Key key, std::int64_t typed_at);
    // Keyboard events not yet taken by a frame.
    bool keys_waiting() const { return !queue_.empty() || batch_has_kept_; }
    // Puts `text` on the clipboard and presses Ctrl+V for the next frame.
    void paste(std::string_view text);
    void mouse_to(ImVec2 pos);
    void mouse_button(bool down);
    // A screenshot delivered to the next frame (besides those asked for).
    void deliver_image(ScreenImage image) { images_.push_back(std::move(image)); }

    // How long each frame takes to make: the test clock moves on by it before
    // the frame counts as on screen (as a busy PC's frame does). None by default.
    void set_frame_millis(std::int64_t millis) { frame_millis_ = millis; }

    // Runs one frame; the number of frames run so far.
    int frame();
    void frames(int count);
    // Moves the mouse to `pos` and clicks: a frame with the button down, then one with it up.
    void click(ImVec2 pos);

    // What the last frame asked for.
    const std::vector<WindowCommand>& commands() const { return commands_; }
    bool repaint_now() const { return repaint_now_; }
    double repaint_within() const { return repaint_within_; }
    // Window commands seen over all frames so far.
    int commands_seen(WindowCommand command) const;
    bool closed() const { return closed_; }

    ImDrawData* draw_data() const { return ImGui::GetDrawData(); }
    ImVec2 size() const { return size_; }
    FontSet& fonts() { return fonts_; }

private:
    void queue_key(Uint32 type, Key key, bool repeat, Uint16 mod = 0,
                   std::optional<std::int64_t> typed_at = std::nullopt);
    void take_events(ImGuiIO& io);

    FontSet& fonts_;
    InputLayer& input_;
    std::function<void(FrameContext&)> update_;
    ImVec2 size_;
    ImGuiContext* context_ = nullptr;
    InjectedKeyPresser presser_;
    KeyBatch batch_;
    KeyDating dating_;
    std::deque<SDL_Event> queue_;
    bool batch_has_kept_ = false;
    std::optional<std::int64_t> shown_at_;
    std::int64_t frame_millis_ = 0;
    std::vector<Key> injected_;
    std::vector<ScreenImage> images_;
    std::vector<WindowCommand> commands_;
    std::vector<WindowCommand> all_commands_;
    bool repaint_now_ = false;
    double repaint_within_ = 1.0;
    bool closed_ = false;
    int frames_ = 0;
};

}  // namespace pomi
