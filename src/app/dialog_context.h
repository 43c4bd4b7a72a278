#pragma once
// What the body of one dialog may use while the modal layer draws it: the
// App to read, the queue its buttons push actions onto, the theme's colours,
// this frame's keys, and the keep-open flag that a closing button, a pick or
// a save clears.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/action_sink.h"
#include "ui/theme_palette.h"
#include "ui/toast.h"

namespace pomi {

class App;

// How long a dialog is on screen before its choosing digits and its
// confirming Enter count: keys typed ahead, before the dialog could be seen,
// never choose a car or a store nor save anything.
inline constexpr std::int64_t kDialogKeysDelayMillis = 300;
// Shown in the dialog for kKeysRefusedMillis after a key typed ahead was ignored.
inline constexpr const char* kKeysRefusedText = "창을 확인하고 다시 누르세요";
inline constexpr std::int64_t kKeysRefusedMillis = 2500;

struct DialogContext {
    const App& app;
    ActionSink& actions;
    const ThemePalette& palette;
    // Set before the body is drawn; a dialog whose flag is cleared closes
    // after drawing.
    bool keep_open = true;
    // From when keys count: kDialogKeysDelayMillis after the dialog came on
    // screen (its first frame that showed it presented). Keys typed before
    // then choose and confirm nothing.
    Instant keys_from = 0;
    // When a key typed ahead was last ignored in this frame; the modal layer
    // keeps it for its notice.
    mutable std::optional<Instant> keys_refused_at;

    ImU32 color(Slot slot) const { return palette[slot]; }
    int theme() const;

    // Keys that a dialog reads as choices act only while no widget had the
    // keyboard focus at the start of the frame, so typing into a field never
    // picks anything.
    bool keys_free() const;
    // Every choosing or confirming key of a dialog passes this one check: a
    // key pressed before the dialog was on screen long enough does nothing
    // but mark the time, so the layer shows kKeysRefusedText and the
    // attendant presses again. True for a press that counts.
    bool key_counts(std::optional<Instant> typed_at) const;
    // The digit key (main row or number pad) was pressed in this frame while
    // keys are free and ready.
    bool choice_key(int digit) const;
    // A fresh press of Enter in this frame, whatever has the focus, once keys
    // are ready: the repeats of a held key never count, so a held Enter acts once.
    bool enter_pressed() const;
    // The same, only while no widget had the keyboard focus.
    bool free_enter_pressed() const;

    // The colour of a store as this theme shows it (App::store_color).
    ImU32 store_color(std::int64_t store_id) const;
};

// A button of the dialogs: the theme's button, pressed when the toolkit
// reports a click or when a primary click completes over it in this frame.
bool dialog_button(const DialogContext& ctx, std::string_view label, bool primary, float width,
                   float height);
// A chip of the dialogs (a toggle shown selected or not, at least `min_width`
// wide), pressed like a button.
bool dialog_chip(const DialogContext& ctx, std::string_view label, bool selected, float min_width = 0.0f);

// True when a primary click completes over the item just laid out.
bool released_over_last_item();

}  // namespace pomi
