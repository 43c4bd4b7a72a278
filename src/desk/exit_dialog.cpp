#include "desk/exit_dialog.h"

#include <algorithm>
#include <string>

#include "app/app.h"
#include "ui/widgets.h"
#include "desk/exit_dialog_model.h"
#include "desk/exit_dialog_rows.h"
#include "desk/exit_dialog_texts.h"
#include "printout/number_text.h"

namespace pomi {
namespace {

constexpr float kConfirmWidth = 260.0f;
constexpr float kReceiptWidth = 170.0f;
constexpr float kFooterHeight = 64.0f;

// The last four digits, the ticket line and, at the right, the amount to collect.
void exit_header(const ExitDialog& dialog, const ExitFrame& frame, DialogContext& ctx) {
    const ImU32 weak = ctx.color(Slot::weak_text);
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;

    ImGui::BeginGroup();
    bold_text(dialog.park.last4, 64.0f, ctx.color(Slot::text));
    ImGui::EndGroup();

    ImGui::SameLine(0.0f, 18.0f);
    ImGui::BeginGroup();
    add_space(10.0f);
    bold_text("티켓 " + std::to_string(dialog.park.id), 22.0f, ctx.color(Slot::text));
    regular_text(exit_mode_line(dialog.park, dialog.mode), 16.0f, weak);
    ImGui::EndGroup();

    const std::int64_t amount = frame.amount_to_collect();
    const std::string amount_text = money_text(amount) + "원";
    const std::optional<std::string> before = before_discount_text(frame.fee.fee_before, amount);
    float width = std::max(text_size("받을 돈", 15.0f, false).x, text_size(amount_text, 44.0f, true).x);
    if (before) width = std::max(width, text_size(*before, 15.0f, false).x);

    ImGui::SameLine();
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - width));
    ImGui::BeginGroup();
    regular_text("받을 돈", 15.0f, weak);
    bold_text(amount_text, 44.0f, ctx.color(Slot::accent));
    // The amount asked for, findable by tests like a labelled widget.
    report_widget("amount:" + amount_text, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    if (before) regular_text(*before, 15.0f, weak);
    ImGui::EndGroup();
}

// Two rows of label and value pairs: entry and parked time, location and how the fee came about.
void fee_breakdown(const ExitDialog& dialog, const ExitFrame& frame, DialogContext& ctx) {
    const ImU32 weak = ctx.color(Slot::weak_text);
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9.0f, 3.0f));
    if (ImGui::BeginTable("##fee_breakdown", 4, ImGuiTableFlags_SizingFixedFit)) {
        const auto label = [&](const char* text) {
            ImGui::TableNextColumn();
            regular_text(text, 15.0f, weak);
        };
        const auto value = [&](const std::string& text) {
            ImGui::TableNextColumn();
            bold_text(text, 19.0f, ctx.color(Slot::text));
        };
        ImGui::TableNextRow();
        label("입차");
        value(month_day_time(dialog.park.in_at));
        label("주차 시간");
        value(duration_text(frame.minutes));
        ImGui::TableNextRow();
        label("위치");
        value(location_text(ctx.app, dialog.park.loc_short));
        label("요금 풀이");
        ImGui::TableNextColumn();
        regular_text(fee_explain_text(frame.fee), 16.0f, ctx.color(Slot::text));
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

// "닫기", "더 보기" in Exit, and at the right the two confirm buttons.
void exit_footer(ExitDialog& dialog, bool valid, DialogContext& ctx) {
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    if (dialog_button(ctx, "닫기", false, 110.0f, kFooterHeight)) ctx.keep_open = false;
    if (dialog.mode == ExitMode::Exit) {
        ImGui::SameLine();
        if (dialog_button(ctx, "더 보기", false, 110.0f, kFooterHeight)) dialog.more_open = !dialog.more_open;
    }

    ImGui::SameLine();
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - kConfirmWidth - spacing - kReceiptWidth));
    const bool receipt = dialog_button(ctx, "출차 + 영수증", false, kReceiptWidth, kFooterHeight);
    ImGui::SameLine();
    const bool confirm = dialog_button(ctx, exit_confirm_label(dialog.mode), valid, kConfirmWidth, kFooterHeight);

    // Enter confirms only a plain exit, only while no field has the keyboard
    // focus, and never in a frame where a button already acted.
    const bool enter = dialog.mode == ExitMode::Exit && !receipt && !confirm && ctx.enter_pressed() &&
                       ctx.keys_free();
    if (!valid) return;
    if (receipt) {
        ctx.app.actions.push_back(Action::SettleExit{true});
    } else if (confirm || enter) {
        ctx.app.actions.push_back(Action::SettleExit{false});
    }
}

}  // namespace

void show_exit_dialog(ExitDialog& dialog, DialogContext& ctx) {
    const ExitFrame frame = begin_exit_frame(ctx.app, dialog);

    exit_header(dialog, frame, ctx);
    add_space(6.0f);
    fee_breakdown(dialog, frame, ctx);
    ImGui::Separator();

    fee_store_rows(dialog, ctx);
    add_space(6.0f);
    discount_rows(dialog, frame, ctx);
    add_space(6.0f);
    exit_time_row(dialog, frame, ctx);
    if (settle_reason_needed(dialog)) settle_reason_row(dialog, ctx);
    if (dialog.mode == ExitMode::Correction) ledger_amount_row(dialog, frame, ctx);

    // Judged with what the rows above left in this frame.
    const ExitProblem problem = exit_problem(dialog, frame.exit_stamp);
    add_space(14.0f);
    exit_footer(dialog, problem == ExitProblem::None, ctx);
    if (problem != ExitProblem::None) {
        const std::string text = exit_problem_text(problem);
        regular_text(text, 14.0f, ctx.color(Slot::bad));
        report_widget("problem:" + text, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    }

    if (dialog.more_open) {
        ImGui::Separator();
        more_action_rows(dialog, ctx);
    }
}

}  // namespace pomi
