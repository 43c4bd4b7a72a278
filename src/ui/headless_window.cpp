#include "ui/headless_window.h"

#include "core/src/clock.h"
#include "ui/fonts.h"

#include <algorithm>
#include <string>
#include <utility>

namespace pomi {

HeadlessWindow::HeadlessWindow(FontSet& fonts, InputLayer& input, std::function<void(FrameContext&)> update,
                               ImVec2 size)
    : fonts_(fonts), input_(input), update_(std::move(update)), size_(size) {
    fonts_.build();
    context_ = ImGui::CreateContext(fonts_.atlas());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = size_;
    io.DeltaTime = 1.0f / 60.0f;
    install_key_map(io);
    input_.watch_pastes(io);
    fonts_.install();
    input_.clear();
}

HeadlessWindow::~HeadlessWindow() {
    ImGui::DestroyContext(context_);
}

void HeadlessWindow::type(std::string_view text) {
    input_.add_text(text);
    const std::string copy(text);
    ImGui::GetIO().AddInputCharactersUTF8(copy.c_str());
}

void HeadlessWindow::press(Key key, bool repeat) {
    input_.add_key(key, repeat, clock::mono_millis());  // typed at the test clock's now
    // The toolkit sees a fresh press for one frame, as the SDL backend would.
    if (!repeat) injected_.push_back(key);
}

void HeadlessWindow::paste(std::string_view text) {
    ImGui::SetCurrentContext(context_);
    ImGui::SetClipboardText(std::string(text).c_str());
    pasting_ = true;
    press(Key::V);
}

void HeadlessWindow::mouse_to(ImVec2 pos) { ImGui::GetIO().MousePos = pos; }

void HeadlessWindow::mouse_button(bool down) { ImGui::GetIO().MouseDown[0] = down; }

int HeadlessWindow::frame() {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    fonts_.load_pending();
    presser_.before_new_frame(io, injected_);
    injected_.clear();
    io.DisplaySize = size_;
    io.DeltaTime = 1.0f / 60.0f;
    io.KeyCtrl = std::exchange(pasting_, false);
    ImGui::NewFrame();
    input_.set_focus_at_start(io.WantTextInput);

    FrameContext frame{input_, std::move(images_), false, 1.0, {}};
    images_.clear();
    update_(frame);
    ImGui::Render();
    fonts_.note_drawn(ImGui::GetDrawData());

    commands_ = frame.commands;
    all_commands_.insert(all_commands_.end(), frame.commands.begin(), frame.commands.end());
    repaint_now_ = frame.repaint_now;
    repaint_within_ = frame.repaint_within_s;
    for (WindowCommand command : frame.commands) {
        if (command == WindowCommand::Screenshot) {
            ScreenImage image;
            image.width = static_cast<int>(size_.x);
            image.height = static_cast<int>(size_.y);
            image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0x80);
            images_.push_back(std::move(image));
        }
        if (command == WindowCommand::Close) closed_ = true;
    }
    const std::vector<Key> injected = input_.take_injected_keys();
    injected_.insert(injected_.end(), injected.begin(), injected.end());
    input_.clear();
    return ++frames_;
}

void HeadlessWindow::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void HeadlessWindow::click(ImVec2 pos) {
    mouse_to(pos);
    mouse_button(true);
    frame();
    mouse_button(false);
    frame();
}

int HeadlessWindow::commands_seen(WindowCommand command) const {
    return static_cast<int>(std::count(all_commands_.begin(), all_commands_.end(), command));
}

}  // namespace pomi
