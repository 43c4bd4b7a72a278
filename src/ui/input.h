#pragma once
// The input layer: what the keyboard did in this frame, in one place that the
// keypad, the dialogs and the test script read and write. ImGui 1.86 has no
// event queue of its own, so the window runner (or the headless harness) fills
// this from its events before each frame; `inject_text` and `inject_key` add to
// it during a frame as if the user had typed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImGuiIO;

namespace pomi {

enum class Key : std::uint8_t {
    Enter, Escape, Backspace, Tab, Space, Delete, Insert, Home, End, PageUp, PageDown,
    ArrowLeft, ArrowRight, ArrowUp, ArrowDown,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Plus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, Backtick,
    OpenBracket, CloseBracket,
};

// The key a name stands for: a single digit, letter (either case) or
// punctuation character, or a name such as "Enter", "Escape", "Backspace",
// "Tab", "Space", "ArrowUp", "F5" (letter case as written here). Unknown names
// give nothing.
std::optional<Key> key_from_name(std::string_view name);

// The name of a key as key_from_name reads it ("Enter", "ArrowLeft", "7", "A", "F5").
std::string key_name(Key key);

// The digit 0-9 of a digit key, or nothing.
std::optional<int> key_digit(Key key);

struct KeyPress {
    Key key;
    bool repeat = false;  // sent by the keyboard's auto-repeat while the key is held
    std::size_t text_before = 0;  // how much of the frame's typed text came before it
    // When it reached the program (on the monotonic clock): the time the
    // window's event carries, not when a frame read it, perhaps much later on
    // a busy PC.
    std::int64_t typed_at = 0;
};

class InputLayer {
public:
    // The runner: starts a new frame's input (after the previous frame ended).
    void clear();
    // The runner: what arrived since the last frame. A key without `typed_at`
    // is taken as typed now.
    void add_text(std::string_view utf8);
    void add_key(Key key, bool repeat, std::optional<std::int64_t> typed_at = std::nullopt);
    // The runner, once the toolkit's clipboard functions are set: every paste
    // into a field passes the layer, which checks it as it checks typed text.
    void watch_pastes(ImGuiIO& io);
    // The runner, right after the toolkit's new frame starts: whether a widget
    // (a text field) holds the keyboard focus from the previous frame. Not
    // when the previous frame let go of it (`let_go_of_focus`).
    void set_focus_at_start(bool focused);
    // During a frame: the widget holding the keyboard focus goes away with
    // this frame (a field of a dialog that closes). The toolkit still reports
    // its focus as the next frame starts; the keys of that frame are the
    // screen's under it all the same.
    void let_go_of_focus() { focus_let_go_ = true; }

    // During a frame: typed text and a key press, as if the user had made
    // them. Everything that reads the layer later in the frame sees them, and
    // the toolkit's widgets see them too (typed text at once, a key press in
    // the next frame, as ImGui 1.86 reads keys only when a frame starts).
    void inject_text(std::string_view utf8);
    void inject_key(Key key);

    // Reading.
    const std::string& text() const { return text_; }
    std::string typed_digits() const;  // the characters 0-9 of the typed text, in order
    // The same of the text typed before the first `text_end` bytes.
    std::string typed_digits(std::size_t text_end) const;
    const std::vector<KeyPress>& keys() const { return keys_; }
    // Pressed in this frame, auto-repeats included.
    bool pressed(Key key) const;
    // Pressed in this frame by a fresh press (a held key's repeats do not count).
    bool pressed_fresh(Key key) const;
    // The first fresh press of the key in this frame, if any.
    std::optional<KeyPress> first_fresh(Key key) const;
    // When the last press of the key in this frame was typed (fresh presses
    // only, or repeats too), if it was pressed.
    std::optional<std::int64_t> last_press_at(Key key, bool fresh_only) const;
    int enter_presses() const { return count(Key::Enter); }
    int escape_presses() const { return count(Key::Escape); }
    // The first character typed in this frame, or pasted in the frame before
    // (a field pastes while it is drawn, after the shell read the frame's
    // input), that the text fields cannot keep (is_unkept_code_point: an
    // emoji, say). The fields drop it instead of showing U+FFFD or "?"; the
    // shell says which one it was.
    std::optional<char32_t> unkept_input() const { return unkept_; }
    bool focus_at_start() const { return focus_at_start_; }

    // For the runner: keys injected in this frame, to press in the toolkit at the
    // start of the next frame; taken once.
    std::vector<Key> take_injected_keys();

private:
    int count(Key key) const;
    static const char* pasted_text(void* layer);
    static void copied_text(void* layer, const char* text);

    std::string text_;
    std::vector<KeyPress> keys_;
    std::vector<Key> injected_;
    bool focus_at_start_ = false;
    bool focus_let_go_ = false;  // in the frame before this one
    std::optional<char32_t> unkept_;
    std::optional<char32_t> pasted_unkept_;  // reported with the next frame's input
    // The toolkit's own clipboard functions, called through the layer.
    const char* (*get_clipboard_)(void*) = nullptr;
    void (*set_clipboard_)(void*, const char*) = nullptr;
    void* clipboard_data_ = nullptr;
};

}  // namespace pomi
