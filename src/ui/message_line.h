#pragma once
// The messages of the banner line under the top bar. Each is a text in bold 16
// wrapped so that a button "닫기" fits on its right, its first line centred
// on the button, and each stands whole: one that runs long scrolls inside its
// own area rather than being cut.
#include <imgui.h>

#include <string_view>

#include "ui/wrapped_text.h"

namespace pomi {

// A message shown whole in as many lines as it takes: `text` (up to
// kBoundedParagraphChars characters) in `color`; true when its "닫기" was
// pressed. `id` tells the messages of one window apart; the widget probe sees
// "<id>:text" and "<id>:닫기".
bool message_line(std::string_view text, ImU32 color, std::string_view id = "banner");
// The height message_line takes for `text` in a window whose inside is `width` wide.
float message_line_height(std::string_view text, float width);

// A message that may run long: shown in at most `most_lines` lines (one at
// least); a longer one scrolls inside its area (the wheel or its scroll bar)
// beside the same button. True when its "닫기" was pressed.
bool scrolled_message(const WrappedText& text, ImU32 color, int most_lines, std::string_view id);
// The height scrolled_message takes for `text` in a window whose inside is `width` wide.
float scrolled_message_height(const WrappedText& text, float width, int most_lines);

}  // namespace pomi
