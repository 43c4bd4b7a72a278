#pragma once
// The desk's dialogs in frames without a screen: an App around a real store,
// its per-frame update in a headless window with the desk's panels and
// dialogs wired in, and
// the places of the labelled widgets drawn in the last frames.
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <string_view>

#include "app/dialog_context.h"
#include "core/src/clock.h"
#include "tests/desk/desk_app_fixture.h"
#include "tests/ui/plain_context.h"
#include "ui/fonts.h"
#include "ui/headless_window.h"
#include "store/park_query.h"
#include "tests/support/store_access.h"

namespace pomi::test {

class DialogFrameTest : public DeskAppTest {
protected:
    void SetUp() override {
        DeskAppTest::SetUp();
        if (HasFatalFailure()) return;
        window_.emplace(fonts(), app().input, [this](FrameContext& f) { app().update(f); }, window_size());
    }
    void TearDown() override {
        window_.reset();
        DeskAppTest::TearDown();
    }

    // The window the frames are drawn in.
    virtual ImVec2 window_size() const { return ImVec2(1600.0f, 900.0f); }

    // One atlas for every test of the program: it takes a while to build.
    static FontSet& fonts() {
        static FontSet* set = new FontSet;
        return *set;
    }
    HeadlessWindow& win() { return *window_; }

    // Clicks the labelled widget drawn in the last frames.
    void click(const std::string& label) {
        ASSERT_TRUE(widgets_.has(label)) << label;
        click_at(widgets_.centre(label));
    }
    // Clicks at a point, the pointer resting there first as a person's does.
    void click_at(ImVec2 at) {
        testing::rest_pointer_on(at);
        win().click(at);
    }
    bool drawn(const std::string& label) const { return widgets_.has(label); }
    // Runs frames after forgetting what earlier frames drew, so `drawn` tells this frame's widgets.
    void fresh_frames(int count = 1) {
        widgets_.clear();
        win().frames(count);
    }
    ImVec2 centre(const std::string& label) const { return widgets_.centre(label); }
    ImRect rect_of(const std::string& label) const { return widgets_.rect(label); }
    const std::map<std::string, ImRect>& placed() const { return widgets_.all(); }

    // Types the digits and presses Enter on the keypad, then lets the dialog
    // appear and stay on screen long enough for its keys to count.
    void enter_number(std::string_view digits) {
        open_by_keypad(digits);
        let_dialog_be_seen();
    }
    // The same, with no time passing after the dialog first drew: keys typed
    // now are typed ahead.
    void open_by_keypad(std::string_view digits) {
        win().type(digits);
        win().frame();
        win().press(Key::Enter);
        win().frames(3);
    }
    void let_dialog_be_seen() {
        clock::advance(kDialogKeysDelayMillis);
        win().frame();
    }

    template <class D>
    D* dialog() {
        return app().ui.dialog ? std::get_if<D>(&*app().ui.dialog) : nullptr;
    }

    // The rectangle of the open dialog's frame.
    static ImRect dialog_rect() {
        ImGuiWindow* window = ImGui::FindWindowByName("##pomi-dialog");
        return window && window->Active ? window->Rect() : ImRect();
    }
    static bool dialog_shown() { return dialog_rect().GetWidth() > 0.0f; }

    // The identity of a widget of the open dialog: the dialog kind's scope,
    // then the given scopes (ints or texts), then the widget's own label.
    template <class... Scopes>
    static ImGuiID dialog_item_id(int kind, Scopes... scopes) {
        ImGuiID seed = ImHashStr("##pomi-dialog");
        seed = ImHashData(&kind, sizeof(int), seed);
        ((seed = scope_hash(scopes, seed)), ...);
        return seed;
    }

    // Where an unlabelled widget is: found by moving the pointer down the dialog at the
    // horizontal position `x_fraction` of its width, one frame a step.
    std::optional<ImVec2> locate(ImGuiID id, float x_fraction = 0.5f) {
        const ImRect rect = dialog_rect();
        const float x = rect.Min.x + rect.GetWidth() * x_fraction;
        for (float y = rect.Min.y + 2.0f; y < rect.Max.y; y += 5.0f) {
            win().mouse_to(ImVec2(x, y));
            win().frame();
            if (ImGui::GetCurrentContext()->HoveredId == id) return ImVec2(x, y + 4.0f);
        }
        return std::nullopt;
    }

    std::size_t rows_in_parks() { return query_parks(test::store_db(store()), "").size(); }

private:
    static ImGuiID scope_hash(int n, ImGuiID seed) { return ImHashData(&n, sizeof(int), seed); }
    static ImGuiID scope_hash(const char* text, ImGuiID seed) { return ImHashStr(text, 0, seed); }

    testing::WidgetFinder widgets_;
    std::optional<HeadlessWindow> window_;
};

}  // namespace pomi::test
