#pragma once
// A bare ImGui context for widget tests: the toolkit's own font, a fixed
// display size and frame time, and one full-screen window to draw into.
// The mouse is moved and pressed by hand between frames.
#include <imgui.h>
#include <imgui_internal.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/rest_pointer.h"
#include "ui/widgets.h"

namespace pomi::testing {

class PlainContext {
public:
    explicit PlainContext(ImVec2 size = ImVec2(1600.0f, 900.0f)) {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = size;
        io.DeltaTime = 1.0f / 60.0f;
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~PlainContext() { ImGui::DestroyContext(context_); }
    PlainContext(const PlainContext&) = delete;
    PlainContext& operator=(const PlainContext&) = delete;

    // One frame in which `draw` makes its own windows.
    template <class Draw>
    void bare_frame(Draw&& draw) {
        ImGui::NewFrame();
        std::forward<Draw>(draw)();
        ImGui::Render();
    }

    // One frame drawing `draw` inside a borderless window over the display.
    template <class Draw>
    void frame(Draw&& draw) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("test", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        std::forward<Draw>(draw)();
        ImGui::End();
        ImGui::Render();
    }

    void mouse(ImVec2 pos, bool down) {
        ImGui::GetIO().MousePos = pos;
        ImGui::GetIO().MouseDown[0] = down;
    }

    // A click at `pos`, the pointer resting there first (tests/support/rest_pointer.h):
    // one frame with the button down, one with it up.
    template <class Draw>
    void click(ImVec2 pos, Draw&& draw) {
        rest_pointer_on(pos);
        mouse(pos, true);
        frame(draw);
        mouse(pos, false);
        frame(draw);
    }

private:
    ImGuiContext* context_ = nullptr;
};

// Where the labelled widgets of the last frames were laid out, by label.
class WidgetFinder {
public:
    WidgetFinder() {
        set_widget_probe([this](std::string_view label, const ImRect& rect) {
            rects_[std::string(label)] = rect;
            every_[std::string(label)].push_back(rect);
        });
    }
    ~WidgetFinder() { set_widget_probe(nullptr); }
    WidgetFinder(const WidgetFinder&) = delete;
    WidgetFinder& operator=(const WidgetFinder&) = delete;

    bool has(const std::string& label) const { return rects_.contains(label); }
    ImRect rect(const std::string& label) const {
        auto it = rects_.find(label);
        return it == rects_.end() ? ImRect() : it->second;
    }
    ImVec2 centre(const std::string& label) const { return rect(label).GetCenter(); }
    // The labels seen that start with `prefix`, in label order.
    std::vector<std::string> starting_with(std::string_view prefix) const {
        std::vector<std::string> labels;
        for (const auto& [label, rect] : rects_)
            if (label.starts_with(prefix)) labels.push_back(label);
        return labels;
    }
    // Every rectangle reported under `label` (widgets that share a label), in order.
    std::vector<ImRect> all(const std::string& label) const {
        auto it = every_.find(label);
        return it == every_.end() ? std::vector<ImRect>() : it->second;
    }
    void clear() {
        rects_.clear();
        every_.clear();
    }
    // Every label seen with its rectangle.
    const std::map<std::string, ImRect>& all() const { return rects_; }

private:
    std::map<std::string, ImRect> rects_;
    std::map<std::string, std::vector<ImRect>> every_;
};

}  // namespace pomi::testing
