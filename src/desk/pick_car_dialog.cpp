#include "desk/pick_car_dialog.h"

#include <string>

#include "app/app.h"
#include "ui/widgets.h"
#include "core/src/clock.h"
#include "desk/car_lines.h"
#include "desk/dialog_layout.h"

namespace pomi {
namespace {

void open_car(DialogContext& ctx, const Park& car) {
    ctx.actions.push(Action::OpenCar{car.id});
    ctx.keep_open = false;
}

// One car in a row: its key number, ticket, store and entry details.
void lookup_match_row(std::size_t place, const Park& car, ImU32 store_color, const std::string& now,
                      const DialogContext& ctx) {
    const ImU32 weak = ctx.color(Slot::weak_text);
    CentredRow row(text_size("0", 30.0f, true).y);
    row.text(std::to_string(place + 1), 22.0f, true, weak);
    row.gap(8.0f);
    row.text("티켓 " + std::to_string(car.id), 30.0f, true, ctx.color(Slot::text));
    row.gap(14.0f);
    row.text(car.store_name, 18.0f, true, store_color);
    row.text(lookup_match_detail(car, now), 17.0f, false, weak);
}

// A card as wide as the dialog holding one car's row; the whole card is clickable.
bool lookup_card(std::size_t place, const Park& car, const std::string& now, const DialogContext& ctx) {
    ImGui::PushID(static_cast<int>(place));
    const ImGuiID id = ImGui::GetID("##car");
    Frame frame(FrameStyle{.fill = ctx.color(Slot::control),
                           .border = ctx.color(Slot::border),
                           .border_width = 1.0f,
                           .rounding = 12.0f,
                           .margin = ImVec4(16, 12, 16, 12),
                           .fill_width = true});
    lookup_match_row(place, car, ctx.store_color(car.store_id), now, ctx);
    const ImRect rect = frame.end();
    report_widget("티켓 " + std::to_string(car.id), rect);
    const bool pressed = clickable_rect(rect, id) || released_over_last_item();
    ImGui::PopID();
    return pressed;
}

// "닫기" and, at the right, a new entry for another car with the same number.
void lookup_footer(const PickCarDialog& d, DialogContext& ctx) {
    if (dialog_button(ctx, "닫기", false, 140.0f, 54.0f)) ctx.keep_open = false;
    const float width = 260.0f;
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width));
    if (dialog_button(ctx, "같은 번호로 새 차 입차", false, width, 54.0f)) {
        ctx.actions.push(Action::OpenEntryDialog{d.number});
        ctx.keep_open = false;
    }
}

}  // namespace

void show_pick_car_dialog(PickCarDialog& d, DialogContext& ctx) {
    const ImU32 weak = ctx.color(Slot::weak_text);
    bold_text(pick_car_title(d.number, d.cars.size()), 24.0f, ctx.color(Slot::text));
    regular_text("발권 티켓 번호와 입차 시각을 보고 고르세요 (숫자 키 1·2·3…)", 15.0f, weak);
    add_space(10.0f);

    const std::string now = now_text();
    for (std::size_t i = 0; i < d.cars.size(); ++i) {
        if (lookup_card(i, d.cars[i], now, ctx)) open_car(ctx, d.cars[i]);
        add_space(6.0f);
    }
    // Keys 1-9 pick the car at that place; several keys push several actions, in key order.
    for (int key = 1; key <= 9; ++key)
        if (ctx.choice_key(key) && d.cars.size() >= static_cast<std::size_t>(key)) open_car(ctx, d.cars[key - 1]);

    add_space(8.0f);
    lookup_footer(d, ctx);
}

}  // namespace pomi
