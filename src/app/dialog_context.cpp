#include "app/dialog_context.h"

#include "app/app.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

Key digit_key(int digit) { return static_cast<Key>(static_cast<int>(Key::Num0) + digit); }

}  // namespace

int DialogContext::theme() const { return app.ui.theme; }

bool DialogContext::choice_key(int digit) const {
    return keys_ready && keys_free() && app.input.pressed(digit_key(digit));
}

bool DialogContext::keys_free() const { return !app.input.focus_at_start(); }

bool DialogContext::enter_pressed() const { return keys_ready && app.input.pressed_fresh(Key::Enter); }

ImU32 DialogContext::store_color(std::int64_t store_id) const { return app.store_color(store_id); }

bool released_over_last_item() {
    return ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
           ImGui::IsMouseReleased(ImGuiMouseButton_Left);
}

bool dialog_button(const DialogContext& ctx, std::string_view label, bool primary, float width,
                   float height) {
    const bool clicked = themed_button(ctx.theme(), label, primary, width, height);
    return clicked || released_over_last_item();
}

bool dialog_chip(const DialogContext& ctx, std::string_view label, bool selected) {
    const bool clicked = themed_toggle(ctx.theme(), label, selected);
    return clicked || released_over_last_item();
}

}  // namespace pomi
