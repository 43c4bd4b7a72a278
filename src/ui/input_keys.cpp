/*
 * Translates between the input layer's keys and SDL's key symbols and scancodes, and carries each
 * frame's SDL keyboard events into both ImGui 1.86 and the InputLayer. ImGui's key array is
 * indexed by SDL scancodes, so install_key_map, feed_key_event and InjectedKeyPresser all write
 * the indices that imgui_key_index gives. A press is marked fresh by setting its duration to -1,
 * so key events and injected presses must be applied before the toolkit's new frame. event_time
 * dates SDL's millisecond stamps on the monotonic clock for the layer's KeyPress records.
 */
#include "ui/input_keys.h"

#include <SDL_scancode.h>
#include <imgui.h>

namespace pomi {

// The arithmetic relies on the Key enum listing Num0-Num9, A-Z and F1-F12 each as one unbroken
// run, and on SDL's letter symbols being the lowercase ASCII codes: 'c' gives A + 2, that is C.
// The keypad's 1-9 form one run, but its 0 does not follow them, so it is matched in the switch
// below.
std::optional<Key> key_from_sdl(SDL_Keycode sym) {
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (sym - SDLK_0));
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Num1) + (sym - SDLK_KP_1));
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_KP_0: return Key::Num0;
        case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_RETURN2: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_SPACE: return Key::Space;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LEFT: return Key::ArrowLeft;
        case SDLK_RIGHT: return Key::ArrowRight;
        case SDLK_UP: return Key::ArrowUp;
        case SDLK_DOWN: return Key::ArrowDown;
        case SDLK_MINUS: case SDLK_KP_MINUS: return Key::Minus;
        case SDLK_PLUS: case SDLK_KP_PLUS: return Key::Plus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PERIOD: case SDLK_KP_PERIOD: return Key::Period;
        case SDLK_SLASH: case SDLK_KP_DIVIDE: return Key::Slash;
        case SDLK_BACKSLASH: return Key::Backslash;
        case SDLK_SEMICOLON: return Key::Semicolon;
        case SDLK_QUOTE: return Key::Quote;
        case SDLK_BACKQUOTE: return Key::Backtick;
        case SDLK_LEFTBRACKET: return Key::OpenBracket;
        case SDLK_RIGHTBRACKET: return Key::CloseBracket;
        default: return std::nullopt;
    }
}

// Digits, letters and function keys come from runs of SDL's symbols (Num7 gives SDLK_0 + 7). Keys
// listed in the switch get their symbol directly, and the rest (Home, the arrows...) get the
// symbol SDL builds from their scancode, or SDLK_UNKNOWN when imgui_key_index has none.
SDL_Keycode sdl_key_of(Key key) {
    const int k = static_cast<int>(key);
    if (auto d = key_digit(key)) return SDLK_0 + *d;
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z)) return SDLK_a + (k - static_cast<int>(Key::A));
    if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12)) return SDLK_F1 + (k - static_cast<int>(Key::F1));
    // The rest are named by their scancode: the symbol of a key that types no character.
    if (key == Key::Plus) return SDLK_PLUS;
    // Plus is answered above because its index is the keypad's plus, whose scancode-built symbol
    // would be the keypad's and not SDLK_PLUS.
    const int index = imgui_key_index(key);
    const SDL_Keycode plain = index == SDL_SCANCODE_UNKNOWN ? SDLK_UNKNOWN : SDL_SCANCODE_TO_KEYCODE(index);
    switch (key) {
        case Key::Enter: return SDLK_RETURN;
        case Key::Escape: return SDLK_ESCAPE;
        case Key::Backspace: return SDLK_BACKSPACE;
        case Key::Tab: return SDLK_TAB;
        case Key::Space: return SDLK_SPACE;
        case Key::Delete: return SDLK_DELETE;
        case Key::Minus: return SDLK_MINUS;
        case Key::Equals: return SDLK_EQUALS;
        case Key::Comma: return SDLK_COMMA;
        case Key::Period: return SDLK_PERIOD;
        case Key::Slash: return SDLK_SLASH;
        case Key::Backslash: return SDLK_BACKSLASH;
        case Key::Semicolon: return SDLK_SEMICOLON;
        case Key::Quote: return SDLK_QUOTE;
        case Key::Backtick: return SDLK_BACKQUOTE;
        case Key::OpenBracket: return SDLK_LEFTBRACKET;
        case Key::CloseBracket: return SDLK_RIGHTBRACKET;
        default: return plain;
    }
}

// SDL numbers the top row's scancodes 1 through 9 and then 0, so 0 is matched apart and digit 3
// gives SDL_SCANCODE_1 + 2. Plus takes the keypad's scancode. Keys without one give
// SDL_SCANCODE_UNKNOWN (0), which the callers here skip with their index > 0 test.
int imgui_key_index(Key key) {
    const int k = static_cast<int>(key);
    if (auto d = key_digit(key)) return *d == 0 ? SDL_SCANCODE_0 : SDL_SCANCODE_1 + (*d - 1);
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z)) return SDL_SCANCODE_A + (k - static_cast<int>(Key::A));
    if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12)) return SDL_SCANCODE_F1 + (k - static_cast<int>(Key::F1));
    switch (key) {
        case Key::Enter: return SDL_SCANCODE_RETURN;
        case Key::Escape: return SDL_SCANCODE_ESCAPE;
        case Key::Backspace: return SDL_SCANCODE_BACKSPACE;
        case Key::Tab: return SDL_SCANCODE_TAB;
        case Key::Space: return SDL_SCANCODE_SPACE;
        case Key::Delete: return SDL_SCANCODE_DELETE;
        case Key::Insert: return SDL_SCANCODE_INSERT;
        case Key::Home: return SDL_SCANCODE_HOME;
        case Key::End: return SDL_SCANCODE_END;
        case Key::PageUp: return SDL_SCANCODE_PAGEUP;
        case Key::PageDown: return SDL_SCANCODE_PAGEDOWN;
        case Key::ArrowLeft: return SDL_SCANCODE_LEFT;
        case Key::ArrowRight: return SDL_SCANCODE_RIGHT;
        case Key::ArrowUp: return SDL_SCANCODE_UP;
        case Key::ArrowDown: return SDL_SCANCODE_DOWN;
        case Key::Minus: return SDL_SCANCODE_MINUS;
        case Key::Plus: return SDL_SCANCODE_KP_PLUS;
        case Key::Equals: return SDL_SCANCODE_EQUALS;
        case Key::Comma: return SDL_SCANCODE_COMMA;
        case Key::Period: return SDL_SCANCODE_PERIOD;
        case Key::Slash: return SDL_SCANCODE_SLASH;
        case Key::Backslash: return SDL_SCANCODE_BACKSLASH;
        case Key::Semicolon: return SDL_SCANCODE_SEMICOLON;
        case Key::Quote: return SDL_SCANCODE_APOSTROPHE;
        case Key::Backtick: return SDL_SCANCODE_GRAVE;
        case Key::OpenBracket: return SDL_SCANCODE_LEFTBRACKET;
        case Key::CloseBracket: return SDL_SCANCODE_RIGHTBRACKET;
        default: return SDL_SCANCODE_UNKNOWN;
    }
}

// These are the same scancodes feed_key_event writes into KeysDown, so ImGui's navigation and its
// A, C, V, X, Y, Z editing shortcuts read the keys fed to a context without a window.
void install_key_map(ImGuiIO& io) {
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
    io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Insert] = SDL_SCANCODE_INSERT;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
    io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
    io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
    io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
    io.KeyMap[ImGuiKey_Y] = SDL_SCANCODE_Y;
    io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
}

// The unsigned subtraction keeps the age right across a wrap: a stamp of 0xFFFFFFF0 read at
// ticks_now 0x10 is 32 ms old. An age above 2^31 - 1 means a stamp ahead of the counter, or too
// old to tell, and the event is dated now. The age is subtracted from mono_now as it stands, so
// mono_now counts milliseconds.
std::int64_t event_time(Uint32 timestamp, Uint32 ticks_now, std::int64_t mono_now) {
    const Uint32 age = ticks_now - timestamp;  // the counter wraps after 49 days
    return age > 0x7fffffffU ? mono_now : mono_now - static_cast<std::int64_t>(age);
}

// Text goes to both ImGui and the layer; key events set ImGui's held state, and only presses add a
// dated KeyPress to the layer, so a key let go reaches ImGui alone. Scancode 0 and indices beyond
// KeysDown are not written.
bool feed_key_event(const SDL_Event& event, std::int64_t typed_at, InputLayer& input, ImGuiIO& io) {
    if (event.type == SDL_TEXTINPUT) {
        io.AddInputCharactersUTF8(event.text.text);
        input.add_text(event.text.text);
        return true;
    }
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    const bool down = event.type == SDL_KEYDOWN;
    const int index = event.key.keysym.scancode;
    constexpr int kCount = static_cast<int>(sizeof(io.KeysDown) / sizeof(io.KeysDown[0]));
    if (index > 0 && index < kCount) {
        io.KeysDown[index] = down;
        // Read as just pressed when the frame starts, though held in the last one.
        if (down) io.KeysDownDuration[index] = -1.0f;
    }
    // The modifiers as they stood at this event, not when the frame reads it.
    const Uint16 mod = event.key.keysym.mod;
    io.KeyShift = (mod & KMOD_SHIFT) != 0;
    io.KeyCtrl = (mod & KMOD_CTRL) != 0;
    io.KeyAlt = (mod & KMOD_ALT) != 0;
#ifdef _WIN32
    io.KeySuper = false;
#else
    io.KeySuper = (mod & KMOD_GUI) != 0;
#endif
    // A press of a key the layer does not name (a modifier, say) still changes ImGui's state and
    // returns true, but adds nothing to the layer.
    if (down) {
        if (std::optional<Key> key = key_from_sdl(event.key.keysym.sym))
            input.add_key(*key, event.key.repeat != 0, typed_at);
    }
    return true;
}

// Every keyboard repeat resets the key's duration to -1 in feed_key_event, so it reads as a new
// press; a delay of 1e9 seconds keeps ImGui from adding repeats of its own between them.
void take_repeats_from_keyboard(ImGuiIO& io) { io.KeyRepeatDelay = 1.0e9f; }

// Releasing first matters: a key injected in two frames in a row is released and pressed again
// with duration -1, so each frame reads a fresh press. held_ lists only the indices this presser
// set, and keys with no ImGui index are never pressed.
void InjectedKeyPresser::before_new_frame(ImGuiIO& io, const std::vector<Key>& keys) {
    constexpr int kCount = static_cast<int>(sizeof(io.KeysDown) / sizeof(io.KeysDown[0]));
    for (int index : held_) {
        if (index > 0 && index < kCount) io.KeysDown[index] = false;
    }
    held_.clear();
    for (Key key : keys) {
        const int index = imgui_key_index(key);
        if (index > 0 && index < kCount) {
            io.KeysDown[index] = true;
            io.KeysDownDuration[index] = -1.0f;  // a fresh press, held in the last frame or not
            held_.push_back(index);
        }
    }
}

}  // namespace pomi
