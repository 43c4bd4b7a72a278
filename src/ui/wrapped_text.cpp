/*
 * Breaks a text into lines where ImGui's own wrapped text would break it, then draws those lines
 * itself from a cache. lines() keeps the last breaks in the mutable lines_ and rebuilds the spans
 * and extent only when the size, boldness, width or the fonts' change count differs; draw() and
 * extent() both read through it. draw() reserves the whole extent as one item and adds only the
 * lines that touch the window's clip rectangle.
 */
#include "ui/wrapped_text.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include "ui/bounded_text.h"
#include "ui/dialog_texts.h"
#include "ui/fonts.h"
#include "ui/measured_text.h"

namespace pomi {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

WrappedText::WrappedText(std::string text) : WrappedText(std::move(text), kBoundedParagraphChars) {}

// A text past the bound is cut by bounded_text; otherwise it is moved in as it is.
WrappedText::WrappedText(std::string text, std::size_t max_chars)
    : text_(exceeds_bound(text, max_chars) ? bounded_text(text, max_chars) : std::move(text)) {}

const WrappedText::Lines& WrappedText::lines(float size, bool bold, float width) const {
    // Reloaded fonts change this count, so the breaks are measured again even at an unchanged
    // width.
    const std::uint64_t fonts = measured_fonts_changes();
    if (lines_.width == width && lines_.size == size && lines_.bold == bold && lines_.fonts_changes == fonts)
        return lines_;
    ImFont* face = font(size, bold);
    Lines made{size, bold, width, fonts, {}, ImVec2()};
    const char* begin = text_.data();
    const char* end = begin + text_.size();
    // Broken where the toolkit's own wrapped text breaks: at the last word that
    // fits, one character at least, and at each line feed; the blanks after a
    // break are skipped.
    float widest = 0.0f;
    const auto add = [&](const char* from, const char* to) {
        widest = std::max(widest, face->CalcTextSizeA(face->FontSize, FLT_MAX, 0.0f, from, to).x);
        made.spans.emplace_back(static_cast<std::uint32_t>(from - begin), static_cast<std::uint32_t>(to - begin));
    };
    // Running while s equals end gives a text ending in a line feed its empty last line: "a\n"
    // yields spans [0,1) and [2,2).
    for (const char* s = begin; s <= end;) {
        const char* feed = std::find(s, end, '\n');
        if (s == feed) add(s, s);
        while (s < feed) {
            // When not even one word fits, this returns s; one whole UTF-8 character (one byte at
            // least) is then taken so the loop always advances.
            const char* eol = face->CalcWordWrapPositionA(1.0f, s, feed, width);
            if (eol <= s) {
                unsigned int c = 0;
                eol = s + std::max(1, ImTextCharFromUtf8(&c, s, feed));
            }
            add(s, eol);
            s = eol;
            while (s < feed && blank(*s)) ++s;
        }
        s = feed + 1;
    }
    if (made.spans.empty()) made.spans.emplace_back(0u, 0u);
    // The width is rounded up to a whole pixel; the height is the line count times the font size.
    made.extent = ImVec2(IM_FLOOR(widest + 0.99999f), face->FontSize * static_cast<float>(made.spans.size()));
    lines_ = std::move(made);
    return lines_;
}

void WrappedText::draw(float size, bool bold, std::optional<ImU32> color) const {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    const ImVec2 at(window->DC.CursorPos.x, window->DC.CursorPos.y + window->DC.CurrLineTextBaseOffset);
    // At least one pixel, so a cursor at or past the right edge still wraps at a positive width.
    const float width = std::max(ImGui::GetContentRegionMaxAbs().x - at.x, 1.0f);
    const Lines& l = lines(size, bold, width);
    const ImRect bb(at, at + l.extent);
    ImGui::ItemSize(l.extent, 0.0f);
    // An empty text still takes one line's height but draws nothing.
    if (!ImGui::ItemAdd(bb, 0) || text_.empty()) return;
    note_dialog_text(bb);
    ImFont* face = font(size, bold);
    const ImU32 col = color ? ImGui::GetColorU32(*color) : ImGui::GetColorU32(ImGuiCol_Text);
    const ImRect clip = window->ClipRect;
    float y = at.y;
    for (const auto& [from, to] : l.spans) {
        if (y + face->FontSize >= clip.Min.y && y <= clip.Max.y)
            window->DrawList->AddText(face, face->FontSize, ImVec2(at.x, y), col, text_.data() + from,
                                      text_.data() + to);
        y += face->FontSize;
    }
}

}  // namespace pomi
