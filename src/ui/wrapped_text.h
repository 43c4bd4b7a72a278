#pragma once
// A text that wraps at the right edge of the space it is drawn in, as
// regular_text / bold_text draw it under ImGui::PushTextWrapPos(0.0f), but
// broken into lines and measured only when its width or the fonts changed,
// not on every frame: for screens that draw the same paragraphs frame after
// frame.
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pomi {

class WrappedText {
public:
    WrappedText() = default;
    WrappedText(std::string text);  // NOLINT: a line is made from its text
    // A text that is only ever drawn inside a window that clips it (each
    // line outside the window is left out), which may hold more than a
    // paragraph: cut at `max_chars` characters.
    WrappedText(std::string text, std::size_t max_chars);
    const std::string& text() const { return text_; }
    bool operator==(const WrappedText& other) const { return text_ == other.text_; }

    // Draws it as one item wrapping at the content region's right edge.
    void draw(float size, bool bold, std::optional<ImU32> color = std::nullopt) const;
    // The size it takes drawn at `size` wrapping in `width`.
    ImVec2 extent(float size, bool bold, float width) const { return lines(size, bold, width).extent; }

private:
    struct Lines {
        float size = 0.0f;
        bool bold = false;
        float width = -1.0f;
        std::uint64_t fonts_changes = 0;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;  // [begin, end) of each line
        ImVec2 extent{};
    };
    const Lines& lines(float size, bool bold, float width) const;

    std::string text_;      // already cut to its bound, a paragraph's unless one was given (ui/bounded_text.h)
    mutable Lines lines_;   // the breaks of the last width drawn at
};

}  // namespace pomi
