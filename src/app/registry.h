#pragma once
// What the features add to the shell at start: the drawing of the window's
// panels and screens, the body of each dialog kind, the handler of each
// action kind, the test script's commands and the steps that run every frame
// before anything is drawn. Each feature fills it through one function of its
// own (register_desk, register_records, register_admin), all called from the
// program's start; the shell only looks entries up.
//
//   void register_desk(Registry& r) {
//       r.panel(Panel::Keypad, keypad_panel);                  // void(const App&, ActionSink&)
//       r.screen(Screen::Home, home_screen);                   // void(const App&, ActionSink&)
//       r.screen(Screen::Search, search_screen, search_edits); // void(const App&, SearchEdits&, ActionSink&)
//       r.dialog<ExitDialog>(show_exit_dialog);                // void(ExitDialog&, DialogContext&)
//       r.action<Action::Digit>([](App& app, const Action::Digit& a) { apply_digit(app, a.digit); });
//       r.script_command("handover", open_first_handover);    // void(App&, FrameContext&, std::string_view)
//       r.update_step(admin_idle_lock);                        // void(App&), every frame before drawing
//   }
//
// Drawing reads the App through a const reference and asks for work only by
// pushing actions; a screen whose text fields and check-boxes edit buffers
// gets those buffers alone, by the accessor it registered with.
//
// A later entry for the same panel, screen, kind or command replaces the
// earlier one. What nobody registered is left out: an empty panel, screen or
// dialog body (Escape still closes the dialog), an action that does nothing,
// a script command that is ignored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/action.h"
#include "app/action_sink.h"
#include "app/dialog.h"
#include "app/screen.h"

namespace pomi {

class App;
struct DialogContext;
struct FrameContext;

// The fixed panels of the window besides the central screen.
enum class Panel : std::uint8_t { TopBar, Keypad };
inline constexpr std::size_t kPanelCount = 2;
inline constexpr std::size_t kScreenCount = 4;

// The position of `T` among the alternatives of a variant.
template <class T, class Variant>
struct variant_index;
template <class T, class... Ts>
struct variant_index<T, std::variant<Ts...>> {
    static constexpr std::size_t value = [] {
        constexpr bool same[] = {std::is_same_v<T, Ts>...};
        for (std::size_t i = 0; i < sizeof...(Ts); ++i)
            if (same[i]) return i;
        return sizeof...(Ts);
    }();
    static_assert(value < sizeof...(Ts), "not an alternative of this variant");
};

class Registry {
public:
    using DrawFn = std::function<void(App&, ActionSink&)>;
    using StepFn = std::function<void(App&)>;
    using DialogFn = std::function<void(Dialog&, DialogContext&)>;
    using ActionFn = std::function<void(App&, const Action&)>;
    using ScriptFn = std::function<void(App&, FrameContext&, std::string_view argument)>;
    using StateFn = std::function<bool(const App&)>;

    // ---- filled by the features ----

    // Draws the inside of a fixed panel: `draw(const App&, ActionSink&)`.
    template <class F>
    void panel(Panel where, F draw) { panels_[index(where)] = reading(std::move(draw)); }
    // Draws a screen inside the central panel: `draw(const App&, ActionSink&)`,
    // or with `edits_of(App&)` giving the screen's edit buffers,
    // `draw(const App&, Edits&, ActionSink&)`.
    template <class F>
    void screen(Screen which, F draw) { screens_[index(which)] = reading(std::move(draw)); }
    template <class F, class EditsOf>
    void screen(Screen which, F draw, EditsOf edits_of) {
        screens_[index(which)] = [draw = std::move(draw), edits_of = std::move(edits_of)](App& app, ActionSink& out) {
            draw(static_cast<const App&>(app), edits_of(app), out);
        };
    }
    // Draws the body of one dialog kind inside the modal layer.
    template <class D, class F>
    void dialog(F draw) {
        dialogs_[variant_index<D, Dialog>::value] = [draw = std::move(draw)](Dialog& dialog,
                                                                             DialogContext& ctx) {
            draw(std::get<D>(dialog), ctx);
        };
    }
    // Carries out one action kind at the end of the frame.
    template <class A, class F>
    void action(F handle) {
        actions_[variant_index<A, Action::Variant>::value] =
            [handle = std::move(handle)](App& app, const Action& action) {
                handle(app, *action.get<A>());
            };
    }
    // Runs a test-script step "name" or "name:argument".
    void script_command(std::string name, ScriptFn run) { scripts_[std::move(name)] = std::move(run); }
    // A state a test-script step "waitfor:name" waits for: `reached(const App&)`.
    void script_state(std::string name, StateFn reached) { states_[std::move(name)] = std::move(reached); }
    // Runs every frame after the shell's timers and thread answers, before
    // anything is drawn, in the order registered.
    void update_step(StepFn step) { update_steps_.push_back(std::move(step)); }
    // Runs once when the App is built, before its first list refresh.
    void start_step(StepFn step) { start_steps_.push_back(std::move(step)); }
    // Runs after every list refresh (cached views of the data drop here).
    void refresh_step(StepFn step) { refresh_steps_.push_back(std::move(step)); }

    // ---- looked up by the shell ----

    const DrawFn& panel_drawing(Panel where) const { return panels_[index(where)]; }
    const DrawFn& screen_drawing(Screen which) const { return screens_[index(which)]; }
    const DialogFn& dialog_drawing(const Dialog& dialog) const { return dialogs_[dialog.index()]; }
    const ActionFn& action_handler(const Action& action) const { return actions_[action.kind()]; }
    // Whether a handler or a body is registered for the kind with this variant number.
    bool has_action_handler(std::size_t kind) const { return kind < actions_.size() && actions_[kind]; }
    bool has_dialog_body(std::size_t kind) const { return kind < dialogs_.size() && dialogs_[kind]; }
    // The command's runner, or nullptr when nobody registered it.
    const ScriptFn* script_runner(std::string_view name) const;
    // The state's test, or nullptr when nobody registered it.
    const StateFn* script_state_test(std::string_view name) const;
    const std::vector<StepFn>& update_steps() const { return update_steps_; }
    const std::vector<StepFn>& start_steps() const { return start_steps_; }
    const std::vector<StepFn>& refresh_steps() const { return refresh_steps_; }

private:
    template <class E>
    static std::size_t index(E e) { return static_cast<std::size_t>(e); }
    // A drawing that is given the App to read only.
    template <class F>
    static DrawFn reading(F draw) {
        return [draw = std::move(draw)](App& app, ActionSink& out) { draw(static_cast<const App&>(app), out); };
    }

    std::array<DrawFn, kPanelCount> panels_;
    std::array<DrawFn, kScreenCount> screens_;
    std::array<DialogFn, std::variant_size_v<Dialog>> dialogs_;
    std::array<ActionFn, std::variant_size_v<Action::Variant>> actions_;
    std::map<std::string, ScriptFn, std::less<>> scripts_;
    std::map<std::string, StateFn, std::less<>> states_;
    std::vector<StepFn> update_steps_;
    std::vector<StepFn> start_steps_;
    std::vector<StepFn> refresh_steps_;
};

}  // namespace pomi
