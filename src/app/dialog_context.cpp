/*
 * Implements the key and button checks that dialog bodies call. Every choosing or confirming key
 * goes through key_counts, which compares the press instant reported by the App's input with
 * keys_from and stamps keys_refused_at when an early press is dropped. dialog_button and
 * dialog_chip draw the themed control and also accept a primary click released over it.
 */
#include "app/dialog_context.h"

#include "app/app.h"
#include "core/src/clock.h"
#include "ui/settled_controls.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

// Relies on the digit keys following Key::Num0 in order, so digit 3 maps to Num0 + 3.
Key digit_key(int digit) { return static_cast<Key>(static_cast<int>(Key::Num0) + digit); }

}  // namespace

int DialogContext::theme() const { return app.ui.theme; }

bool DialogContext::key_counts(std::optional<Instant> typed_at) const {
    if (!typed_at) return false;
    // A press exactly at keys_from already counts.
    if (*typed_at >= keys_from) return true;
    // Only an actual press that came too early marks the time; no press at all returns false
    // without touching keys_refused_at.
    keys_refused_at = clock::mono_millis();
    return false;
}

bool DialogContext::choice_key(int digit) const {
    return keys_free() && key_counts(app.input.last_press_at(digit_key(digit), false));
}

bool DialogContext::keys_free() const { return !app.input.focus_at_start(); }

bool DialogContext::enter_pressed() const { return key_counts(app.input.last_press_at(Key::Enter, true)); }

bool DialogContext::free_enter_pressed() const { return keys_free() && enter_pressed(); }

ImU32 DialogContext::store_color(std::int64_t store_id) const { return app.store_color(store_id); }

bool released_over_last_item() {
    // A control held back as unsettled is not hovered; one that settled only
    // after the press still takes no click completed over it.
    return ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
           ImGui::IsMouseReleased(ImGuiMouseButton_Left) && last_item_settled_at_press();
}

bool dialog_button(const DialogContext& ctx, std::string_view label, bool primary, float width,
                   float height) {
    const bool clicked = themed_button(ctx.theme(), label, primary, width, height);
    // Either source presses the control, so a click the toolkit missed but that was released over
    // a settled item still acts.
    return clicked || released_over_last_item();
}

bool dialog_chip(const DialogContext& ctx, std::string_view label, bool selected, float min_width) {
    const bool clicked = themed_toggle(ctx.theme(), label, selected, std::nullopt, min_width);
    return clicked || released_over_last_item();
}

}  // namespace pomi
