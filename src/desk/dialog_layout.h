#pragma once
// Two layouts the dialogs share: a row whose items are centred vertically on
// a common line, and a row that wraps its items onto further lines.
#include <imgui.h>

#include <optional>
#include <string_view>

namespace pomi {

// Items laid out left to right, each centred vertically within `height`.
//   CentredRow row(34); row.text("티켓 17", 30, true, c); row.gap(14); row.text(...);
class CentredRow {
public:
    explicit CentredRow(float height);
    ~CentredRow();
    CentredRow(const CentredRow&) = delete;
    CentredRow& operator=(const CentredRow&) = delete;

    // A text item in the bold or regular family.
    void text(std::string_view text, float size, bool bold, std::optional<ImU32> color = std::nullopt);
    // Horizontal space before the next item, in place of the usual spacing.
    void gap(float width) { pending_gap_ += width; }
    // Moves the cursor to where the caller's next item of that height goes.
    void place(float item_height);

private:
    float top_ = 0.0f;
    float left_ = 0.0f;
    float height_ = 0.0f;
    float pending_gap_ = 0.0f;
    bool first_ = true;
};

// Items placed left to right; an item that would cross the right edge of the
// available area starts a new line. Call `next` with an item's width before
// laying it out.
class WrapRow {
public:
    WrapRow();
    void next(float item_width);

private:
    float right_ = 0.0f;
    bool first_ = true;
};

}  // namespace pomi
