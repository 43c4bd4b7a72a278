#include "desk/reason_dialog.h"

#include <algorithm>

#include "app/app.h"
#include "ui/widgets.h"
#include "desk/dialog_layout.h"
#include "desk/reason_dialog_model.h"

namespace pomi {
namespace {

// "새 입차 시각", its field and the format hint.
void reason_time_input(std::string& time_text, const DialogContext& ctx) {
    CentredRow row(44.0f);
    row.text("새 입차 시각", 16.0f, true, ctx.color(Slot::text));
    {
        FontScope font(22.0f, false);
        row.place(ImGui::GetFrameHeight());
        // A click selects the old time, so the typed one replaces it.
        text_field("new_time", time_text, 90.0f, ImGuiInputTextFlags_AutoSelectAll, "0930");
        report_widget("new_time", ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    }
    row.text("숫자 4개", 14.0f, false, ctx.color(Slot::weak_text));
}

// One chip per fixed reason; a chip replaces whatever was typed.
void reason_chips(const std::vector<std::string>& reasons, std::string& reason_text, DialogContext& ctx) {
    WrapRow row;
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        row.next(text_size(reasons[i], 16.0f, true).x + ImGui::GetStyle().FramePadding.x * 2.0f);
        if (dialog_chip(ctx, reasons[i], reason_text == reasons[i])) reason_text = reasons[i];
        ImGui::PopID();
    }
}

// "취소" and, at the right, "확인".
void reason_dialog_buttons(ReasonDialog& dialog, DialogContext& ctx) {
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    if (dialog_button(ctx, "취소", false, 140.0f, 52.0f)) ctx.keep_open = false;
    ImGui::SameLine();
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - 200.0f));
    if (dialog_button(ctx, "확인", reason_complete(dialog), 200.0f, 52.0f))
        confirm_reason_dialog(ctx.actions, dialog, ctx.keep_open);
}

}  // namespace

void show_reason_dialog(ReasonDialog& dialog, DialogContext& ctx) {
    const ImU32 weak = ctx.color(Slot::weak_text);
    bold_text(dialog.title, 24.0f, ctx.color(Slot::text));
    add_space(10.0f);
    if (dialog.kind.get<ReasonKind::FixEntryTime>()) reason_time_input(dialog.time_text, ctx);
    regular_text("사유를 골라 주세요(꼭)", 15.0f, weak);
    const std::vector<std::string> reasons = dialog.reasons;
    ImGui::PushID("##reasons");
    reason_chips(reasons, dialog.reason_text, ctx);
    ImGui::PopID();
    {
        FontScope font(18.0f, false);
        text_field("reason_text", dialog.reason_text, ImGui::GetContentRegionAvail().x, 0, "직접 쓰기");
        report_widget("reason_text", ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    }
    // The refusal of the typed reason; its line is kept when empty, so the buttons never move.
    if (const std::optional<std::string> problem = reason_problem(dialog.reason_text)) {
        regular_text(*problem, 15.0f, ctx.color(Slot::bad));
        report_widget(*problem, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    } else {
        ImGui::Dummy(ImVec2(0.0f, text_size("사유", 15.0f, false).y));
    }
    add_space(14.0f);
    reason_dialog_buttons(dialog, ctx);
}

}  // namespace pomi
