// The input layer: key names, typed digits, fresh and repeated presses.
#include "ui/input.h"
#include "ui/input_keys.h"

#include <gtest/gtest.h>

namespace pomi {
namespace {

TEST(Input, KeyNamesAsTheScriptWritesThem) {
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    // Names must match exactly: case counts, trailing spaces are refused, and function keys run
    // from F1 to F12 only. Both "5" and "Num5" name the digit key.
    for (const Case& c : {Case{"Enter", Key::Enter}, Case{"Escape", Key::Escape}, Case{"Backspace", Key::Backspace},
                          Case{"5", Key::Num5}, Case{"Num5", Key::Num5}, Case{"a", Key::A}, Case{"Z", Key::Z},
                          Case{"-", Key::Minus}, Case{"F12", Key::F12}, Case{"ArrowDown", Key::ArrowDown},
                          Case{"F13", std::nullopt}, Case{"F0", std::nullopt}, Case{"enter", std::nullopt},
                          Case{"", std::nullopt}, Case{"가", std::nullopt}, Case{"Enter ", std::nullopt}}) {
        EXPECT_EQ(key_from_name(c.name), c.key) << '"' << c.name << '"';
    }
}

TEST(Input, KeypadKeysCountAsTheirMainKeys) {
    // A keypad key gives the same Key as its main key, so screens need not check both.
    EXPECT_EQ(key_from_sdl(SDLK_KP_ENTER), Key::Enter);
    EXPECT_EQ(key_from_sdl(SDLK_KP_0), Key::Num0);
    EXPECT_EQ(key_from_sdl(SDLK_KP_7), Key::Num7);
    EXPECT_EQ(key_from_sdl(SDLK_7), Key::Num7);
    // Modifier keys have no Key, so key_from_sdl yields nothing for them.
    EXPECT_EQ(key_from_sdl(SDLK_LCTRL), std::nullopt);
    // Every key the layer names reaches ImGui's key array, and the headless
    // window's SDL events and the script's key lines name it back.
    for (int k = static_cast<int>(Key::Enter); k <= static_cast<int>(Key::CloseBracket); ++k) {
        const Key key = static_cast<Key>(k);
        // For each Key from Enter to CloseBracket, the name and the SDL code must both map back to
        // the same Key.
        EXPECT_GT(imgui_key_index(key), 0) << k;
        EXPECT_EQ(key_from_sdl(sdl_key_of(key)), key) << k;
        EXPECT_EQ(key_from_name(key_name(key)), key) << k;
    }
}

TEST(Input, AFrameTellsTypedDigitsFreshPressesAndRepeats) {
    InputLayer in;
    // Text arriving across several add_text calls is joined. Letters and Hangul are dropped, so
    // "1a2" followed by "한3" gives "123".
    in.add_text("1a2");
    in.add_text("한3");
    // The second argument marks an auto-repeat. Enter therefore counts as pressed but not as
    // freshly pressed.
    in.add_key(Key::Enter, true);
    in.add_key(Key::Escape, false);
    in.add_key(Key::Escape, true);
    EXPECT_EQ(in.typed_digits(), "123");
    EXPECT_TRUE(in.pressed(Key::Enter));
    EXPECT_FALSE(in.pressed_fresh(Key::Enter));  // only the keyboard's auto-repeat
    EXPECT_TRUE(in.pressed_fresh(Key::Escape));
    // The press counts include repeats: the repeated Enter counts once, and Escape counts twice.
    EXPECT_EQ(in.enter_presses(), 1);
    EXPECT_EQ(in.escape_presses(), 2);

    // An injected key counts as a fresh press. Injected text is added to the typed digits.
    in.inject_key(Key::Backspace);
    in.inject_text("9");
    EXPECT_TRUE(in.pressed_fresh(Key::Backspace));
    EXPECT_EQ(in.typed_digits(), "1239");
    // take_injected_keys returns the injected keys and empties the list, so a second call finds
    // nothing.
    EXPECT_EQ(in.take_injected_keys(), std::vector<Key>{Key::Backspace});
    EXPECT_TRUE(in.take_injected_keys().empty());

    in.clear();
    EXPECT_TRUE(in.text().empty());
    EXPECT_TRUE(in.keys().empty());
}

}  // namespace
}  // namespace pomi
