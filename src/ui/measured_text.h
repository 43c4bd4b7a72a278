#pragma once
// A text measured once in the face it is drawn in, then drawn frame after
// frame without measuring it again: for screens whose texts change only
// when their data does. Drawn exactly as bold_text / regular_text and
// centred_text_box draw the same text.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pomi {

struct MeasuredText {
    std::string text;  // already cut to the bound of one line (ui/bounded_text.h)
    float size = 16.0f;
    bool bold = false;
    ImVec2 extent{};  // as text_size measures it

    bool operator==(const MeasuredText&) const = default;
};

// Measures `text` in the current context's font of `size` and weight (no
// extent without a context).
MeasuredText measure_text(std::string text, float size, bool bold);

// The number of times the current context's fonts changed (glyphs loaded, the
// atlas rebuilt): measurements taken before a change may be out of date.
std::uint64_t measured_fonts_changes();

// One text item, as bold_text / regular_text draw it (no wrapping).
void measured_text_item(const MeasuredText& text, std::optional<ImU32> color = std::nullopt);
// One text item `height` high with the text centred vertically in it, as
// centred_text_box draws it.
void measured_text_box(const MeasuredText& text, std::optional<ImU32> color, float height);

}  // namespace pomi
