/*
 * Draws the dialog that lists the cars still waiting for the security office, taken from App's
 * handover list rather than from the dialog struct. Each row shows the car's last4, its line and
 * an "입력" button that queues Action::OpenCorrection for that car. "닫기" closes the dialog.
 */
#include "records/closing_handover_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/dialog_context.h"
#include "records/closing_texts.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

constexpr float kListMaxHeight = 420.0f;
constexpr float kButtonWidth = 110.0f;
constexpr float kButtonHeight = 44.0f;

// "입력" opens the car's correction; the exit dialog then takes this one's place.
void handover_input_button(DialogContext& ctx, const Park& car) {
    if (dialog_button(ctx, "입력", true, kButtonWidth, kButtonHeight))
        ctx.actions.push(Action::OpenCorrection{car.id});
}

void handover_row(DialogContext& ctx, const Park& car) {
    centred_text_box(car.last4, 26.0f, true, ctx.color(Slot::text), kButtonHeight);
    ImGui::SameLine();
    centred_text_box(handover_dialog_line(car), 16.0f, false, ctx.color(Slot::weak_text), kButtonHeight);
    // Pushes the button to the right edge of the content region unless the texts already reach
    // past that point.
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetContentRegionMax().x - kButtonWidth));
    handover_input_button(ctx, car);
}

void handover_rows(DialogContext& ctx, const std::vector<Park>& cars) {
    for (const Park& car : cars) {
        // Scoping each row by the car id gives every identical "입력" label its own ImGui id, so
        // their clicks are told apart.
        ImGui::PushID(static_cast<int>(car.id));
        handover_row(ctx, car);
        ImGui::PopID();
        ImGui::Separator();
    }
}

}  // namespace

void show_handover_dialog(HandoverDialog&, DialogContext& ctx) {
    bold_text("보안실 처리 기다림", 26.0f, ctx.color(Slot::text));
    ImGui::PushTextWrapPos(0.0f);
    regular_text("보안실 장부를 보고 차마다 출차 시각·할인·받은 돈을 넣으세요. 넣으면 원래 그날 마감에 더해져요.", 15.0f,
                 ctx.color(Slot::weak_text));
    ImGui::PopTextWrapPos();
    add_space(10.0f);

    const std::vector<Park>& cars = ctx.app.lists.handover;
    const ImGuiStyle& style = ImGui::GetStyle();
    // A row is the taller of the button and the 26-pixel bold number, plus spacing above and below
    // and one pixel for the separator. The list stops growing at 420 and scrolls beyond that.
    const float row = std::max(kButtonHeight, text_size("0", 26.0f, true).y) + 2.0f * style.ItemSpacing.y + 1.0f;
    const float height = std::min(kListMaxHeight, row * static_cast<float>(cars.size()) + 4.0f);
    // With no cars the list is not drawn at all, leaving only the texts and "닫기".
    if (!cars.empty()) {
        if (ImGui::BeginChild("##handover_cars", ImVec2(0.0f, height), false)) handover_rows(ctx, cars);
        ImGui::EndChild();
    }
    if (dialog_button(ctx, "닫기", false, 140.0f, 48.0f)) ctx.keep_open = false;
}

}  // namespace pomi
