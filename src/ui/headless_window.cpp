/*
 * Runs an ImGui context that has no screen, taking it through one frame's steps in order: pending
 * glyphs are loaded, queued keyboard events are fed through the key batch, keys injected by the
 * previous frame are pressed, the update callback runs, and placeholder glyphs that were drawn are
 * noted. Test helpers queue synthetic SDL events stamped with the test clock, and each frame takes
 * only what the batch accepts. After each frame the window records the commands, repaint requests
 * and screenshots that the update asked for, and moves the test clock forward by the configured
 * frame time.
 */
#include "ui/headless_window.h"

#include "core/src/clock.h"
#include "ui/fonts.h"

#include <algorithm>
#include <string>
#include <utility>

namespace pomi {

HeadlessWindow::HeadlessWindow(FontSet& fonts, InputLayer& input, std::function<void(FrameContext&)> update,
                               ImVec2 size)
    : fonts_(fonts), input_(input), update_(std::move(update)), size_(size) {
    // The fonts are built before the context is created, because FontSet forbids a current ImGui
    // context until `build` returns.
    fonts_.build();
    context_ = ImGui::CreateContext(fonts_.atlas());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // With both file names null, ImGui writes no settings file and no log file.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = size_;
    io.DeltaTime = 1.0f / 60.0f;
    install_key_map(io);
    take_repeats_from_keyboard(io);
    input_.watch_pastes(io);
    // Installing the fonts needs the context above to be current.
    fonts_.install();
    // Clearing the layer here starts the first frame with no text or keys left over from setup.
    input_.clear();
}

HeadlessWindow::~HeadlessWindow() {
    ImGui::DestroyContext(context_);
}

namespace {

// The test clock's milliseconds as SDL's tick counter would read them.
Uint32 ticks_now() { return static_cast<Uint32>(clock::mono_millis()); }

// Where a piece of UTF-8 text of at most `limit` bytes may end: never inside a character.
std::size_t piece_end(std::string_view text, std::size_t limit) {
    // `end` is the index of the first byte of the next piece, so stepping back over continuation
    // bytes (10xxxxxx) moves the cut to a character boundary. Example: with a limit of 31 and a
    // two-byte character at bytes 30 and 31, text[31] is a continuation byte, so the piece ends at
    // 30 and the character goes into the next piece.
    if (text.size() <= limit) return text.size();
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

}  // namespace

void HeadlessWindow::type(std::string_view text) {
    // SDL hands long text over in pieces, as here.
    constexpr std::size_t kPiece = sizeof(SDL_TextInputEvent::text) - 1;
    // SDL's text field holds a terminated string, so each piece is at most one byte shorter than
    // the field. The zeroed event supplies the terminator, because copy does not write one.
    while (!text.empty()) {
        const std::size_t end = piece_end(text, kPiece);
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.timestamp = ticks_now();
        text.copy(event.text.text, end);
        queue_.push_back(event);
        text.remove_prefix(end);
    }
}

void HeadlessWindow::queue_key(Uint32 type, Key key, bool repeat, Uint16 mod, std::optional<std::int64_t> typed_at) {
    SDL_Event event{};
    event.type = type;
    event.key.timestamp = ticks_now();
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(imgui_key_index(key));
    event.key.keysym.sym = sdl_key_of(key);
    event.key.keysym.mod = mod;
    // The system's clock of key events is the test clock here, read now as the event is posted.
    if (typed_at)
        dating_.post(event, platform::InputEventTime{static_cast<std::uint32_t>(*typed_at), true, ticks_now()});
    // Only the press from press_typed_at carries a typed time, so only that press is dated. The
    // time is cut to 32 bits, the width of SDL's tick stamps.
    queue_.push_back(event);
}

void HeadlessWindow::press_typed_at(Key key, std::int64_t typed_at) {
    queue_key(SDL_KEYDOWN, key, false, 0, typed_at);
    queue_key(SDL_KEYUP, key, false);
}

void HeadlessWindow::press(Key key, bool repeat) {
    key_down(key, repeat);
    // An auto-repeat stands for a key that is still held, so no release is queued after it.
    if (!repeat) key_up(key);
}

void HeadlessWindow::key_down(Key key, bool repeat) { queue_key(SDL_KEYDOWN, key, repeat); }

void HeadlessWindow::key_up(Key key) { queue_key(SDL_KEYUP, key, false); }

void HeadlessWindow::paste(std::string_view text) {
    // The clipboard call goes through the layer's hook, which forwards it to the handler that was
    // in place before watch_pastes replaced it.
    ImGui::SetCurrentContext(context_);
    ImGui::SetClipboardText(std::string(text).c_str());
    queue_key(SDL_KEYDOWN, Key::V, false, KMOD_LCTRL);
    queue_key(SDL_KEYUP, Key::V, false);
}

// What the window's event pump does with the events waiting.
void HeadlessWindow::take_events(ImGuiIO& io) {
    // The batch can hand back an event it stopped at during the previous call. Otherwise the
    // queue's front is taken first.
    std::optional<SDL_Event> event = batch_.start();
    const auto next = [this]() -> std::optional<SDL_Event> {
        if (queue_.empty()) return std::nullopt;
        const SDL_Event front = queue_.front();
        queue_.pop_front();
        return front;
    };
    if (!event) event = next();
    batch_has_kept_ = false;
    for (; event; event = next()) {
        if (!batch_.takes(*event)) {
            // The refused event has already left the queue, so batch_has_kept_ records that it is
            // waiting. This keeps keys_waiting true until a later frame takes the event.
            batch_has_kept_ = true;
            break;
        }
        feed_key_event(*event, event_time(event->common.timestamp, ticks_now(), clock::mono_millis()), input_, io);
    }
}

void HeadlessWindow::mouse_to(ImVec2 pos) { ImGui::GetIO().MousePos = pos; }

void HeadlessWindow::mouse_button(bool down) { ImGui::GetIO().MouseDown[0] = down; }

int HeadlessWindow::frame() {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Glyphs collected by the previous frame's note_drawn are loaded before NewFrame, between
    // frames, as FontSet requires.
    fonts_.load_pending();
    take_events(io);
    // Keys injected during the previous frame are pressed before NewFrame and are then forgotten.
    presser_.before_new_frame(io, injected_);
    injected_.clear();
    io.DisplaySize = size_;
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    input_.set_focus_at_start(io.WantTextInput);

    // The update receives the screenshots made after the previous frame and the time that frame
    // counted as shown. Timer wakes stay 0.
    FrameContext frame{input_, std::move(images_), false, 1.0, {}, shown_at_};
    images_.clear();
    update_(frame);
    ImGui::Render();
    fonts_.note_drawn(ImGui::GetDrawData());

    // commands_ holds only this frame's requests; all_commands_ keeps them across frames for
    // commands_seen.
    commands_ = frame.commands;
    all_commands_.insert(all_commands_.end(), frame.commands.begin(), frame.commands.end());
    repaint_now_ = frame.repaint_now;
    repaint_within_ = frame.repaint_within_s;
    for (WindowCommand command : frame.commands) {
        // Each screenshot request is answered with a grey image in which every byte is 0x80, alpha
        // included. At 1600x900 that is 5,760,000 bytes, delivered to the next frame.
        if (command == WindowCommand::Screenshot) {
            ScreenImage image;
            image.width = static_cast<int>(size_.x);
            image.height = static_cast<int>(size_.y);
            image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0x80);
            images_.push_back(std::move(image));
        }
        if (command == WindowCommand::Close) closed_ = true;
    }
    const std::vector<Key> injected = input_.take_injected_keys();
    injected_.insert(injected_.end(), injected.begin(), injected.end());
    input_.clear();
    // The clock moves forward before the shown time is taken, so the next frame sees this frame as
    // shown frame_millis_ later.
    if (frame_millis_ > 0) clock::advance(frame_millis_);
    shown_at_ = clock::mono_millis();
    // The returned count starts at 1 for the first frame.
    return ++frames_;
}

void HeadlessWindow::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void HeadlessWindow::click(ImVec2 pos) {
    // The click needs two frames so that ImGui sees the button go down and then come up.
    mouse_to(pos);
    mouse_button(true);
    frame();
    mouse_button(false);
    frame();
}

int HeadlessWindow::commands_seen(WindowCommand command) const {
    return static_cast<int>(std::count(all_commands_.begin(), all_commands_.end(), command));
}

}  // namespace pomi
