/*
 * Draws the day-closing confirmation. It shows a title that says whether the date was closed
 * before, a note with the count of cars to hand over, their lines in a scrolling list, and the
 * cancel and confirm buttons. Confirming queues Action::CloseDay for the date and closes the
 * dialog. The closed-before flag comes from ClosingState, which load_close_day_status fills before
 * drawing.
 */
#include "records/closing_confirm_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/dialog_context.h"
#include "records/closing_state.h"
#include "records/closing_texts.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

constexpr float kListMaxHeight = 260.0f;

// One line per car, in a list that scrolls beyond its greatest height.
void closing_confirm_rows(const std::vector<Park>& cars, const DialogContext& ctx) {
    // A row's height is one 17-pixel text line plus item spacing. The list's height grows with the
    // car count up to 260, after which the child scrolls; for example, 3 cars at 25 each give 79.
    const float line = text_size("0", 17.0f, false).y + ImGui::GetStyle().ItemSpacing.y;
    const float height = std::min(kListMaxHeight, line * static_cast<float>(cars.size()) + 4.0f);
    if (ImGui::BeginChild("##handed_cars", ImVec2(0.0f, height), false)) {
        for (const Park& car : cars) regular_text(close_day_car_line(car), 17.0f, ctx.color(Slot::text));
    }
    // EndChild is called whether or not BeginChild returned true, as ImGui requires.
    ImGui::EndChild();
}

// "취소" at the left, the confirming button at the right edge.
void closing_confirm_buttons(const std::vector<Park>& cars, const CloseDayDialog& d, DialogContext& ctx) {
    if (dialog_button(ctx, "취소", false, 140.0f, 58.0f)) {
        ctx.keep_open = false;
        return;
    }
    constexpr float kWidth = 360.0f;
    // Places the button so its right edge meets the content edge, but never left of the cursor, so
    // it cannot overlap "취소" in a narrow window.
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - kWidth));
    const bool clicked = dialog_button(ctx, close_day_button(cars.size()), true, kWidth, 58.0f);
    // Enter counts only when the button was not also clicked, so one frame queues at most one
    // CloseDay.
    const bool enter = !clicked && ctx.free_enter_pressed();
    if (clicked || enter) {
        ctx.actions.push(Action::CloseDay{d.date});
        ctx.keep_open = false;
    }
}

}  // namespace

void show_closing_confirm_dialog(CloseDayDialog& d, DialogContext& ctx) {
    const ClosingState& state = closing_state(ctx.app);
    // The cached flag applies only when its key starts with this dialog's date and "|", so a flag
    // stored for another date is ignored.
    const bool closed_before = state.confirm_key.starts_with(d.date + "|") && state.confirm_closed_before;
    const std::vector<Park> cars = cars_to_hand_over(ctx.app.lists.parked, d.date);

    bold_text(close_day_title(d.date, closed_before), 26.0f, ctx.color(Slot::text));
    add_space(6.0f);
    ImGui::PushTextWrapPos(0.0f);
    regular_text(close_day_note(cars.size()), 16.0f, ctx.color(Slot::weak_text));
    ImGui::PopTextWrapPos();
    if (!cars.empty()) closing_confirm_rows(cars, ctx);
    add_space(14.0f);
    closing_confirm_buttons(cars, d, ctx);
}

}  // namespace pomi
