/*
 * Lays out dialog rows. CentredRow opens a group on construction, centres each placed item
 * vertically in a fixed height, and closes the group in its destructor. WrapRow checks before each
 * item whether it still fits on the current line.
 */
#include "desk/dialog_layout.h"

#include <imgui_internal.h>

#include <algorithm>

#include "ui/widgets.h"

namespace pomi {

// The starting cursor is kept so that items and the destructor can return to the row's top and
// left edge.
CentredRow::CentredRow(float height) : height_(height) {
    const ImVec2 pos = ImGui::GetCursorPos();
    top_ = pos.y;
    left_ = pos.x;
    ImGui::BeginGroup();
}

CentredRow::~CentredRow() {
    // The row is as high as given, whatever its items are.
    ImGui::SetCursorPosY(top_);
    ImGui::Dummy(ImVec2(0.0f, height_));
    ImGui::EndGroup();
}

void CentredRow::place(float item_height) {
    // A pending gap replaces the usual spacing, and -1 keeps the default. On the first item the
    // gap is measured from the row's left edge instead.
    if (!first_) ImGui::SameLine(0.0f, pending_gap_ > 0.0f ? pending_gap_ : -1.0f);
    else if (pending_gap_ > 0.0f) ImGui::SetCursorPosX(left_ + pending_gap_);
    first_ = false;
    pending_gap_ = 0.0f;
    // For example, height 34 and a 30-high item put the item at top + 2. A taller item is not
    // raised above the top.
    ImGui::SetCursorPosY(top_ + std::max(0.0f, (height_ - item_height) * 0.5f));
    // The row centres every item itself: no text is lowered to a field's baseline.
    ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset = 0.0f;
}

void CentredRow::text(std::string_view text, float size, bool bold, std::optional<ImU32> color) {
    place(text_size(text, size, bold).y);
    if (bold) bold_text(text, size, color);
    else regular_text(text, size, color);
}

WrapRow::WrapRow() {
    right_ = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
}

void WrapRow::next(float item_width) {
    if (!first_) {
        const float x = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x;
        // When the item does not fit, no SameLine is called, so the toolkit starts a new line.
        if (x + item_width <= right_) ImGui::SameLine();
    }
    first_ = false;
}

}  // namespace pomi
