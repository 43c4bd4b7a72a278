#pragma once
// The framed box every administration page is drawn in.
#include <imgui.h>

#include <string_view>

#include "ui/theme_palette.h"
#include "ui/widgets.h"

namespace pomi {

// The card of an administration page, as wide as the page.
inline FrameStyle page_card(const ThemePalette& p) {
    FrameStyle style = card_style(p);
    style.fill_width = true;
    return style;
}

// A label on the text line of the field beside it.
inline void field_label(std::string_view text, float size = 16.0f) {
    ImGui::AlignTextToFramePadding();
    regular_text(text, size);
}

// A line between the rows of a card, across the card's inner width only.
inline void card_rule(const ThemePalette& p) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::GetWindowDrawList()->AddLine(at, ImVec2(at.x + width, at.y), p[Slot::border]);
    ImGui::Dummy(ImVec2(width, 1.0f));
}

// Cards of a page stand this far apart.
inline constexpr float kCardGap = 10.0f;

}  // namespace pomi
