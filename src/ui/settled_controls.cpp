#include "ui/settled_controls.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "core/src/clock.h"

namespace pomi {
namespace {

// Where one control lay, since when, and in which frame it was last laid out.
struct Place {
    ImRect rect;
    ImRect visible;  // the part of `rect` inside its window, where a click reaches it
    std::int64_t since = 0;  // the monotonic instant from which it counts as in place
    int frame = -1;
    ImGuiID root = 0;  // the window the control belongs to
};

// The places of the controls of the last frame and of this one, for one
// toolkit context (tests make several, one after another).
struct Ledger {
    ImGuiContext* context = nullptr;
    int frame = -1;
    std::int64_t now = 0;
    std::int64_t press_at = LLONG_MIN;  // the latest press of the primary button
    bool scrolling = false;             // the user scrolls in this frame
    ImVec2 pointer;
    std::unordered_map<ImGuiID, Place> places;
};

Ledger& ledger_storage() {
    static Ledger ledger;
    return ledger;
}

// The user drags a scroll bar: the bar of the window that holds the active item.
bool scroll_bar_held() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.ActiveId == 0 || g.ActiveIdWindow == nullptr) return false;
    return g.ActiveId == ImGui::GetWindowScrollbarID(g.ActiveIdWindow, ImGuiAxis_Y) ||
           g.ActiveId == ImGui::GetWindowScrollbarID(g.ActiveIdWindow, ImGuiAxis_X);
}

// The ledger of the current context, moved on to this frame: the places of
// controls not laid out in the last frame are forgotten.
Ledger& ledger() {
    Ledger& l = ledger_storage();
    ImGuiContext* context = ImGui::GetCurrentContext();
    const int frame = ImGui::GetFrameCount();
    if (l.context != context || frame < l.frame) {
        l = Ledger{};
        l.context = context;
    }
    if (frame != l.frame) {
        std::erase_if(l.places, [frame](const auto& entry) { return entry.second.frame < frame - 1; });
        l.frame = frame;
        l.now = clock::mono_millis();
        const ImGuiIO& io = ImGui::GetIO();
        if (io.MouseClicked[ImGuiMouseButton_Left]) l.press_at = l.now;
        l.scrolling = io.MouseWheel != 0.0f || io.MouseWheelH != 0.0f || scroll_bar_held();
        l.pointer = io.MousePos;
    }
    return l;
}

bool same_place(const ImRect& a, const ImRect& b) {
    constexpr float kSlack = 0.5f;
    return std::fabs(a.Min.x - b.Min.x) <= kSlack && std::fabs(a.Min.y - b.Min.y) <= kSlack &&
           std::fabs(a.Max.x - b.Max.x) <= kSlack && std::fabs(a.Max.y - b.Max.y) <= kSlack;
}

// The entry of `id` laid out in the last frame or already in this one.
Place* find_place(Ledger& l, ImGuiID id) {
    const auto it = l.places.find(id);
    return it == l.places.end() ? nullptr : &it->second;
}

// A control of the last frame, not laid out again in this one, that lay at
// `rect` in the window `root`: the same control under a new label (a chip
// that shows a count, a button that names the store chosen).
const Place* relabelled(const Ledger& l, const ImRect& rect, ImGuiID root) {
    for (const auto& [id, place] : l.places)
        if (place.frame == l.frame - 1 && place.root == root && same_place(place.rect, rect)) return &place;
    return nullptr;
}

bool settled(const Ledger& l, const Place& place) { return l.now - place.since >= kSettleMillis; }

ImGuiID current_root() {
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    return window->RootWindow != nullptr ? window->RootWindow->ID : window->ID;
}

}  // namespace

bool settle_control(ImGuiID id, const ImRect& rect) {
    Ledger& l = ledger();
    // A second control under one identity in this frame keeps a place of its own.
    ImGuiID key = id;
    for (int n = 1; n < 64; ++n) {
        const Place* seen = find_place(l, key);
        if (seen == nullptr || seen->frame != l.frame) break;
        key = ImHashData(&n, sizeof n, id);
    }
    Place& place = l.places[key];
    const ImGuiID root = current_root();
    const bool was_there = place.frame == l.frame - 1;
    const Place* renamed = was_there ? nullptr : relabelled(l, rect, root);
    const bool moved = renamed == nullptr && (!was_there || !same_place(place.rect, rect));
    if (renamed != nullptr) {
        place.since = renamed->since;
    } else if (moved) {
        // Only a control that comes to the pointer by itself has to settle:
        // one the user scrolled along, or one that came up away from the
        // pointer, is where the user sees it when the pointer gets there.
        const bool under_pointer = rect.Contains(l.pointer);
        place.since = under_pointer && !l.scrolling ? l.now : l.now - kSettleMillis;
    }
    place.rect = rect;
    place.visible = rect;
    place.visible.ClipWithFull(ImGui::GetCurrentWindow()->InnerClipRect);
    place.frame = l.frame;
    place.root = root;
    return settled(l, place);
}

SettledControl::SettledControl(std::string_view label) : id_(ImGui::GetID(label.data(), label.data() + label.size())) {
    Ledger& l = ledger();
    const Place* before = find_place(l, id_);
    const bool known = before != nullptr && before->frame >= l.frame - 1;
    // Not laid out before: judged as if it came up under the pointer, unless the user scrolls.
    hold_back(known ? settled(l, *before) : l.scrolling);
    record_at_end_ = true;
}

SettledControl::SettledControl(ImGuiID id, const ImRect& rect) : id_(id) { hold_back(settle_control(id, rect)); }

void SettledControl::hold_back(bool settled_now) {
    // A control already held (pressed while settled, or a field being typed
    // into) keeps the input it has.
    held_back_ = !settled_now && ImGui::GetCurrentContext()->ActiveId != id_;
    if (held_back_) ImGui::PushItemFlag(ImGuiItemFlags_Disabled, true);
}

SettledControl::~SettledControl() {
    if (held_back_) ImGui::PopItemFlag();
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (!record_at_end_ || g.LastItemData.ID != id_) return;
    // Judged again where it lies now: a press taken in the very frame the
    // control moved under the pointer is let go.
    if (!settle_control(id_, g.LastItemData.Rect) && g.ActiveId == id_ && g.ActiveIdIsJustActivated)
        ImGui::ClearActiveID();
}

bool last_item_settled_at_press() {
    Ledger& l = ledger();
    const Place* place = find_place(l, ImGui::GetCurrentContext()->LastItemData.ID);
    return place != nullptr && place->frame == l.frame && l.press_at != LLONG_MIN &&
           l.press_at - place->since >= kSettleMillis;
}

namespace {

// The visible parts of the controls laid out in this frame, of the window `root` or of any.
std::vector<ImRect> controls_of(std::optional<ImGuiID> root) {
    std::vector<ImRect> rects;
    Ledger& l = ledger();
    for (const auto& [id, place] : l.places)
        if (place.frame == l.frame && (!root || place.root == *root) && place.visible.GetWidth() > 0.0f &&
            place.visible.GetHeight() > 0.0f)
            rects.push_back(place.visible);
    return rects;
}

}  // namespace

std::vector<ImRect> controls_in(const ImGuiWindow* root) {
    if (root == nullptr) return {};
    return controls_of(root->ID);
}

std::vector<ImRect> controls_laid_out() { return controls_of(std::nullopt); }

std::int64_t unsettled_millis_at(ImVec2 pos) {
    const Ledger& l = ledger_storage();
    if (l.context != ImGui::GetCurrentContext()) return 0;
    const std::int64_t now = clock::mono_millis();
    std::int64_t wait = 0;
    for (const auto& [id, place] : l.places)
        if (place.frame == l.frame && place.visible.Contains(pos))
            wait = std::max(wait, place.since + kSettleMillis - now);
    return wait;
}

}  // namespace pomi
