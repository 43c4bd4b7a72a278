#pragma once
// A control takes a click only once it has settled: a control that appeared,
// or moved, under the pointer less than kSettleMillis ago (on the monotonic
// clock) ignores a press, the way a dialog ignores keys for its first moments.
// So a second click never lands on a control that the first click, a list
// refresh or a new dialog has just brought under the pointer. A control that
// appeared away from the pointer is settled at once: the pointer went to it.
// The user's own scrolling (the wheel, a dragged scroll bar) moves controls
// without unsettling them.
//
// Every clickable widget passes through here: the shared widgets call
// `settle_control` with their rectangle before they take input, and the
// toolkit's own widgets (check boxes, selectables, plain buttons) are drawn
// inside a `SettledControl` scope (ui/widgets.h wraps the ones the program uses).
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace pomi {

inline constexpr std::int64_t kSettleMillis = 500;

// Records where the control `id` lies in this frame; true when it has lain
// there in every frame for kSettleMillis, or got there away from the pointer.
bool settle_control(ImGuiID id, const ImRect& rect);

// While it lives, the control laid out next takes no input unless it has
// settled; a control already held (pressed while settled, a field being
// typed into) keeps its input. Give each control a scope of its own.
class SettledControl {
public:
    // A toolkit widget laid out next under `label` in the current ID scope:
    // judged by its place in the frames before (its place in this frame is
    // known only once it is laid out, and is recorded as the scope ends; a
    // press taken in the very frame it moved under the pointer is let go).
    explicit SettledControl(std::string_view label);
    // A control of ours whose identity and rectangle are known before it is laid out.
    SettledControl(ImGuiID id, const ImRect& rect);
    ~SettledControl();
    SettledControl(const SettledControl&) = delete;
    SettledControl& operator=(const SettledControl&) = delete;

private:
    void hold_back(bool settled_now);

    ImGuiID id_ = 0;
    bool held_back_ = false;
    bool record_at_end_ = false;
};

// For controls that also count a click completed over them: true when the
// press of the click ending in this frame came while the last item laid out
// had settled.
bool last_item_settled_at_press();

// Where a click reaches the controls laid out in this frame inside the window
// `root` and its child windows (the open dialog's controls, say): each one's
// rectangle cut to the inside of its window, none for a control scrolled out of view.
std::vector<ImRect> controls_in(const ImGuiWindow* root);

// The same for every control laid out in this frame, in any window.
std::vector<ImRect> controls_laid_out();

// How long from now until every control of the last frame that a click at
// `pos` reaches has settled, were the pointer resting there; 0 when none is
// settling (a control scrolled out of view there counts for nothing). Tests let
// the fixed clock move on by this much before pressing, as a person aiming
// at a control does.
std::int64_t unsettled_millis_at(ImVec2 pos);

}  // namespace pomi
