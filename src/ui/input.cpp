/*
 * Turns key names into keys and back, and keeps InputLayer's record of one frame's typed text and
 * key presses. A name is resolved through a single-character rule, a table of names with aliases,
 * function keys F1 to F12, and "NumN" digits; key_name maps the other way. Each key press records
 * how much text came before it and when it was typed. The layer takes over ImGui's clipboard
 * callbacks to notice pasted text. clear() empties the record between frames but carries over what
 * a paste during the frame produced.
 */
#include "ui/input.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <utility>

#include "core/src/clock.h"
#include "core/src/typed_limits.h"

namespace pomi {
namespace {

struct Named {
    std::string_view name;
    Key key;
};

// Several names share one key. key_name returns the first matching entry, so Key::Enter is named
// "Enter" and Key::ArrowLeft is named "ArrowLeft", not "Left".
constexpr std::array kNamed = {
    Named{"Enter", Key::Enter},         Named{"Return", Key::Enter},
    Named{"Escape", Key::Escape},       Named{"Esc", Key::Escape},
    Named{"Backspace", Key::Backspace}, Named{"Tab", Key::Tab},
    Named{"Space", Key::Space},         Named{"Delete", Key::Delete},
    Named{"Insert", Key::Insert},       Named{"Home", Key::Home},
    Named{"End", Key::End},             Named{"PageUp", Key::PageUp},
    Named{"PageDown", Key::PageDown},   Named{"ArrowLeft", Key::ArrowLeft},
    Named{"ArrowRight", Key::ArrowRight}, Named{"ArrowUp", Key::ArrowUp},
    Named{"ArrowDown", Key::ArrowDown}, Named{"Left", Key::ArrowLeft},
    Named{"Right", Key::ArrowRight},    Named{"Up", Key::ArrowUp},
    Named{"Down", Key::ArrowDown},      Named{"Minus", Key::Minus},
    Named{"Plus", Key::Plus},           Named{"Equals", Key::Equals},
    Named{"Comma", Key::Comma},         Named{"Period", Key::Period},
    Named{"Slash", Key::Slash},         Named{"Backslash", Key::Backslash},
    Named{"Semicolon", Key::Semicolon}, Named{"Quote", Key::Quote},
    Named{"Backtick", Key::Backtick},   Named{"OpenBracket", Key::OpenBracket},
    Named{"CloseBracket", Key::CloseBracket},
};

std::optional<Key> single_char_key(char c) {
    // Digits and letters rely on Num0 to Num9 and A to Z being contiguous in the enum. Lower case
    // is folded first, so 'q' gives Key::Q.
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    switch (c) {
        case '-': return Key::Minus;
        case '+': return Key::Plus;
        case '=': return Key::Equals;
        case ',': return Key::Comma;
        case '.': return Key::Period;
        case '/': return Key::Slash;
        case '\\': return Key::Backslash;
        case ';': return Key::Semicolon;
        case '\'': return Key::Quote;
        case '`': return Key::Backtick;
        case '[': return Key::OpenBracket;
        case ']': return Key::CloseBracket;
        case ' ': return Key::Space;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
    // A one-character name never reaches the table, so "F" is the letter F and not a function key.
    if (name.size() == 1) return single_char_key(name[0]);
    for (const Named& n : kNamed) {
        if (n.name == name) return n.key;
    }
    // Function keys F1 to F12.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        // "F12" gives n = 12 and Key::F1 + 11. "F13" fails the range check and "F1x" returns at
        // the bad digit. The name[1] check rejects a leading zero, as in "F01".
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12 && name[1] != '0') return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    }
    // "Num5" and the like, for the digit keys.
    if (name.size() == 4 && name.substr(0, 3) == "Num" && name[3] >= '0' && name[3] <= '9') {
        // "Num5" resolves through '5' to Key::Num5.
        return single_char_key(name[3]);
    }
    return std::nullopt;
}

std::string key_name(Key key) {
    const int k = static_cast<int>(key);
    // Digit keys are named by their digit, "5" and not "Num5", and key_from_name reads that name
    // back.
    if (auto d = key_digit(key)) return std::string(1, static_cast<char>('0' + *d));
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z))
        return std::string(1, static_cast<char>('A' + (k - static_cast<int>(Key::A))));
    if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12)) {
        std::string name = "F";
        name += std::to_string(k - static_cast<int>(Key::F1) + 1);
        return name;
    }
    for (const Named& n : kNamed) {
        if (n.key == key) return std::string(n.name);
    }
    // A key found in no rule or table entry is named "?".
    return "?";
}

std::optional<int> key_digit(Key key) {
    const int k = static_cast<int>(key);
    const int zero = static_cast<int>(Key::Num0);
    if (k >= zero && k <= zero + 9) return k - zero;
    return std::nullopt;
}

void InputLayer::clear() {
    text_.clear();
    keys_.clear();
    focus_at_start_ = false;
    // A paste noticed during the frame becomes the next frame's unkept_, and is itself reset so it
    // carries over only once.
    unkept_ = std::exchange(pasted_unkept_, std::nullopt);
}

void InputLayer::set_focus_at_start(bool focused) {
    // A let-go recorded since the last frame cancels focus for this one frame only, and the flag
    // is reset each time.
    focus_at_start_ = focused && !focus_let_go_;
    focus_let_go_ = false;
}

void InputLayer::add_text(std::string_view utf8) {
    text_.append(utf8);
    // Only the first result within a frame is kept; later text does not replace it.
    if (!unkept_) unkept_ = unkept_character(utf8);
}

void InputLayer::watch_pastes(ImGuiIO& io) {
    // The previous callbacks and their data are saved so that real clipboard calls are forwarded
    // to them. ClipboardUserData then points at this layer, which must outlive the IO's use of it.
    get_clipboard_ = io.GetClipboardTextFn;
    set_clipboard_ = io.SetClipboardTextFn;
    clipboard_data_ = io.ClipboardUserData;
    io.GetClipboardTextFn = &InputLayer::pasted_text;
    io.SetClipboardTextFn = &InputLayer::copied_text;
    io.ClipboardUserData = this;
}

// ImGui asks for the clipboard only when a field pastes it.
const char* InputLayer::pasted_text(void* layer) {
    auto* self = static_cast<InputLayer*>(layer);
    const char* text = self->get_clipboard_ != nullptr ? self->get_clipboard_(self->clipboard_data_) : nullptr;
    // Pasted text is checked only when the previous getter returns text, and only the first paste
    // before the next clear() is recorded.
    if (text != nullptr && !self->pasted_unkept_) self->pasted_unkept_ = unkept_character(text);
    return text;
}

void InputLayer::copied_text(void* layer, const char* text) {
    auto* self = static_cast<InputLayer*>(layer);
    if (self->set_clipboard_ != nullptr) self->set_clipboard_(self->clipboard_data_, text);
}

void InputLayer::add_key(Key key, bool repeat, std::optional<std::int64_t> typed_at) {
    // Storing text_.size() lets typed_digits(text_end) see only the text typed before this key.
    // Without a typed time, the current clock is used.
    keys_.push_back(KeyPress{key, repeat, text_.size(), typed_at ? *typed_at : clock::mono_millis()});
}

void InputLayer::inject_text(std::string_view utf8) {
    add_text(utf8);
    // A current context also receives the text, so a focused field gets it as typed characters.
    // With no context, only the layer records it.
    if (ImGui::GetCurrentContext() != nullptr && !utf8.empty()) {
        const std::string copy(utf8);  // ImGui wants a terminated string
        ImGui::GetIO().AddInputCharactersUTF8(copy.c_str());
    }
}

void InputLayer::inject_key(Key key) {
    keys_.push_back(KeyPress{key, false, text_.size(), clock::mono_millis()});
    // Injected keys are also listed for the window, which presses them at the start of the next
    // frame.
    injected_.push_back(key);
}

std::string InputLayer::typed_digits() const { return typed_digits(text_.size()); }

std::string InputLayer::typed_digits(std::size_t text_end) const {
    std::string digits;
    // Only digits in the first text_end bytes count: with text "a1b2" and text_end 3, the result
    // is "1".
    for (char c : std::string_view(text_).substr(0, text_end)) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    return digits;
}

bool InputLayer::pressed(Key key) const { return count(key) > 0; }

bool InputLayer::pressed_fresh(Key key) const {
    // A fresh press excludes auto-repeats of a held key.
    return std::any_of(keys_.begin(), keys_.end(), [key](const KeyPress& p) { return p.key == key && !p.repeat; });
}

std::optional<KeyPress> InputLayer::first_fresh(Key key) const {
    const auto it = std::find_if(keys_.begin(), keys_.end(), [key](const KeyPress& p) { return p.key == key && !p.repeat; });
    if (it == keys_.end()) return std::nullopt;
    return *it;
}

std::optional<std::int64_t> InputLayer::last_press_at(Key key, bool fresh_only) const {
    // The search runs from the end, so the latest matching press wins; fresh_only skips repeats.
    const auto it = std::find_if(keys_.rbegin(), keys_.rend(),
                                 [&](const KeyPress& p) { return p.key == key && !(fresh_only && p.repeat); });
    if (it == keys_.rend()) return std::nullopt;
    return it->typed_at;
}

int InputLayer::count(Key key) const {
    // Repeats are included in the count, so a key held down may be counted several times in one
    // frame.
    return static_cast<int>(std::count_if(keys_.begin(), keys_.end(), [key](const KeyPress& p) { return p.key == key; }));
}

// The list is emptied as it is taken, so each injected key is handed over once.
std::vector<Key> InputLayer::take_injected_keys() { return std::exchange(injected_, {}); }

}  // namespace pomi
