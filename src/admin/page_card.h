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

// Cards of a page stand this far apart.
inline constexpr float kCardGap = 10.0f;

}  // namespace pomi
