#include "app/modal_layer.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "app/app.h"
#include "app/dialog_context.h"
#include "core/src/clock.h"
#include "ui/fonts.h"
#include "ui/theme_palette.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

// One identity for every dialog, so that a dialog replaced by another one
// keeps the layer open.
constexpr const char* kLayerId = "##pomi-dialog";
constexpr float kContentWidth = 720.0f;

bool is_placeholder_confirmation(const Action& action) {
    const auto* confirm = action.get<Action::ConfirmReason>();
    return confirm != nullptr && !confirm->kind;
}

// Closes the layer when its dialog went away without it (a save took the
// dialog out, or it was replaced by nothing); an open layer that is not drawn
// would otherwise keep blocking the screens.
void close_stale_layer() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiID id = ImGui::GetID(kLayerId);
    for (int level = 0; level < g.OpenPopupStack.Size; ++level) {
        if (g.OpenPopupStack[level].PopupId == id) {
            ImGui::ClosePopupToLevel(level, false);
            return;
        }
    }
}

// A key typed ahead of the dialog was ignored a moment ago: a badge over the
// dialog's top edge says to look and press again. It lies over the frame's
// padding and lays out nothing, so no control of the dialog moves for it.
void keys_refused_notice(const App& app, Instant now, const ThemePalette& palette) {
    if (!app.ui.keys_refused_at || now - *app.ui.keys_refused_at >= kKeysRefusedMillis) return;
    const ImRect frame = ImGui::GetCurrentWindow()->Rect();
    const ImVec2 text = text_size(kKeysRefusedText, 16.0f, true);
    const ImVec2 size(text.x + 28.0f, text.y + 10.0f);
    const ImVec2 min(frame.GetCenter().x - size.x * 0.5f, frame.Min.y - size.y * 0.5f + 4.0f);
    const ImRect badge(min, min + size);
    ImDrawList* list = ImGui::GetForegroundDrawList();
    list->AddRectFilled(badge.Min, badge.Max, palette[Slot::bad], size.y * 0.5f);
    list->AddText(font(16.0f, true), 16.0f, ImVec2(min.x + 14.0f, min.y + 5.0f), palette[Slot::background],
                  kKeysRefusedText);
    report_widget(kKeysRefusedText, badge);
}

}  // namespace

void set_dialog_backdrop() {
    ImGui::GetStyle().Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0.0f, 0.0f, 0.0f, 100.0f / 255.0f);
}

bool end_dialog_frame(App& app, Dialog dialog, bool keep_open) {
    const auto placeholder =
        std::find_if(app.actions.begin(), app.actions.end(), is_placeholder_confirmation);
    if (placeholder != app.actions.end()) {
        std::string reason = std::move(placeholder->get<Action::ConfirmReason>()->reason);
        app.actions.erase(placeholder);
        const auto* asked = std::get_if<ReasonDialog>(&dialog);
        if (asked == nullptr) return false;  // under another dialog: dropped, and that dialog closes
        app.actions.push_back(Action::ConfirmReason{std::move(reason), asked->kind});
        // The dialog stays until its confirmation is carried out, which takes
        // it away once the change is saved and leaves it, with what was typed,
        // when the change is refused.
        if (app.ui.dialog) return false;
        app.ui.dialog = std::move(dialog);
        return true;
    }
    if (!keep_open || app.ui.dialog) return false;
    app.ui.dialog = std::move(dialog);
    return true;
}

void let_go_of_gone_dialog(App& app) {
    if (app.ui.dialog || !app.ui.dialog_drawn) return;
    if (ImGui::GetActiveID() != 0) ImGui::ClearActiveID();
    app.input.let_go_of_focus();
}

void modal_dialog_layer(App& app) {
    std::optional<Dialog> taken = std::exchange(app.ui.dialog, std::nullopt);
    if (!taken) {
        app.ui.dialog_kind_kept.reset();
        app.ui.keys_refused_at.reset();
        app.ui.dialog_drawn = false;
        app.ui.dialog_on_screen_at.reset();
        close_stale_layer();
        return;
    }
    // A dialog other than the one kept from the last frame is new on screen
    // from now; keys typed ahead of it were ignored, and it says so.
    const Instant now = clock::mono_millis();
    if (app.ui.dialog_kind_kept != taken->index()) {
        app.ui.dialog_shown_at = now;
        app.ui.dialog_drawn = false;
        app.ui.dialog_on_screen_at.reset();
        app.ui.keys_refused_at.reset();
        if (app.ui.keys_typed_ahead) app.ui.keys_refused_at = now;
    }
    app.ui.keys_typed_ahead = false;
    const std::size_t kind = taken->index();
    // Counted before anything is drawn.
    const int escapes = app.input.escape_presses();

    const ThemePalette& palette = theme_palette(app.ui.theme);

    if (!ImGui::IsPopupOpen(kLayerId)) ImGui::OpenPopup(kLayerId);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowContentSize(ImVec2(kContentWidth, 0.0f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(FLT_MAX, std::max(100.0f, display.y - 40.0f)));
    ImGui::PushStyleColor(ImGuiCol_PopupBg, palette[Slot::surface]);
    ImGui::PushStyleColor(ImGuiCol_Border, palette[Slot::border]);
    ImGui::PushStyleColor(ImGuiCol_BorderShadow, IM_COL32(0, 0, 0, 0));
    // A dialog taller than the window scrolls; its bar's track stays inside the rounded frame.
    ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, IM_COL32(0, 0, 0, 0));
    // A modal window takes the window's rounding and border, and the popup's fill.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 26.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(18.0f, 18.0f));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_AlwaysAutoResize;
    const bool drawn = ImGui::BeginPopupModal(kLayerId, nullptr, flags);
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(4);

    ActionSink sink(app.actions);
    DialogContext ctx{app, sink, palette};
    // No key counts before the dialog is known to be on the screen.
    ctx.keys_from = app.ui.dialog_on_screen_at ? *app.ui.dialog_on_screen_at + kDialogKeysDelayMillis
                                               : std::numeric_limits<Instant>::max();
    if (drawn) {
        // ImGui measures a new window in a frame that shows nothing of it.
        if (!ImGui::GetCurrentWindow()->Hidden) app.ui.dialog_drawn = true;
        // Widgets of one kind of dialog keep no state into another kind.
        ImGui::PushID(static_cast<int>(taken->index()));
        // A kind no feature draws stays open empty; Escape closes it as any other.
        if (const Registry::DialogFn& body = app.registry.dialog_drawing(*taken)) body(*taken, ctx);
        ImGui::PopID();
        if (ctx.keys_refused_at) app.ui.keys_refused_at = ctx.keys_refused_at;
        keys_refused_notice(app, now, palette);
    }
    if (escapes > 0) ctx.keep_open = false;
    const bool kept = end_dialog_frame(app, std::move(*taken), ctx.keep_open);
    if (kept) app.ui.dialog_kind_kept = kind;
    else app.ui.dialog_kind_kept.reset();
    if (drawn) {
        if (!kept) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
}

}  // namespace pomi
