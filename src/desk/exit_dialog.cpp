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

// The width of the amount column at the right of the header.
float amount_column_width(const std::string& amount_text, const std::optional<std::string>& before) {
    float width = std::max(text_size("받을 돈", 15.0f, false).x, text_size(amount_text, 44.0f, true).x);
    if (before) width = std::max(width, text_size(*before, 15.0f, false).x);
    return width;
}

// The last four digits, the ticket line and, at the right, the amount to
// collect. The ticket and plate lines take what the amount leaves: a long
// plate ends in an ellipsis and never pushes the amount out.
void exit_header(const ExitDialog& dialog, const ExitFrame& frame, DialogContext& ctx) {
    const ImU32 weak = ctx.color(Slot::weak_text);
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;

    const std::int64_t amount = frame.amount_to_collect();
    const std::string amount_text = money_text(amount) + "원";
    const std::optional<std::string> before = before_discount_text(frame.fee.fee_before, amount);
    const float width = amount_column_width(amount_text, before);

    ImGui::BeginGroup();
    bold_text(dialog.park.last4, 64.0f, ctx.color(Slot::text));
    ImGui::EndGroup();

    ImGui::SameLine(0.0f, 18.0f);
    const float middle = std::max(40.0f, right - width - 18.0f - ImGui::GetCursorPosX());
    ImGui::BeginGroup();
    add_space(10.0f);
    clipped_text("티켓 " + std::to_string(dialog.park.id), 22.0f, true, ctx.color(Slot::text), middle);
    clipped_text(exit_mode_line(dialog.park, dialog.mode), 16.0f, false, weak, middle);
    ImGui::EndGroup();

    ImGui::SameLine();
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - width));
    ImGui::BeginGroup();
    regular_text("받을 돈", 15.0f, weak);
    bold_text(amount_text, 44.0f, ctx.color(Slot::accent));
    // The amount asked for, findable by tests like a labelled widget.
    report_widget("amount:" + amount_text, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    // The line under the amount keeps its place while it is empty, so the
    // first discount moves nothing below the header.
    if (before) regular_text(*before, 15.0f, weak);
    else ImGui::Dummy(ImVec2(0.0f, text_size("0", 15.0f, false).y));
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
    const bool enter = dialog.mode == ExitMode::Exit && !receipt && !confirm && ctx.free_enter_pressed();
    if (!valid) return;
    if (receipt) {
        ctx.actions.push(Action::SettleExit{true});
    } else if (confirm || enter) {
        ctx.actions.push(Action::SettleExit{false});
    }
}

}  // namespace

void show_exit_dialog(ExitDialog& dialog, DialogContext& ctx) {
    const ExitFrame frame = begin_exit_frame(ctx.app, dialog);
    // The further actions, opened from the footer, are scrolled into view in
    // the next frame with the place of their location chips. Nothing opened
    // from inside the rows scrolls them: the control clicked stays under the pointer.
    const bool more_before = dialog.more_open;
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID show_end = ImGui::GetID("##rows_show_end");
    const float height = exit_dialog_content_height(ImGui::GetIO().DisplaySize.y);
    const float top = ImGui::GetCursorPosY();

    exit_header(dialog, frame, ctx);
    add_space(6.0f);
    fee_breakdown(dialog, frame, ctx);
    ImGui::Separator();

    // The rows between the header and the buttons scroll; the dialog keeps one
    // height, so its header and buttons stay put as rows open and close.
    const float problem_height = text_size("0", 14.0f, false).y;
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    const float footer = 14.0f + kFooterHeight + spacing + problem_height + spacing;
    const float rows_room = std::max(60.0f, top + height - ImGui::GetCursorPosY() - footer - spacing);
    // The rows keep one height while the dialog is open: what they take in the
    // first frame and the place of the rows that may open later, within what
    // the window leaves. The dialog is as high as that, never higher, so it
    // neither grows nor leaves a gap, and nothing in it moves as rows open.
    ImGui::PushID(static_cast<int>(ctx.app.ui.dialog_shown_at));
    const ImGuiID rows_key = ImGui::GetID("##rows_height");
    ImGui::PopID();
    const float kept = storage->GetFloat(rows_key, 0.0f);
    const float rows_height = kept > 0.0f ? std::min(kept, rows_room) : rows_room;
    ImGui::BeginChild("##exit_rows", ImVec2(0.0f, rows_height), false);
    fee_store_rows(dialog, ctx);
    add_space(6.0f);
    discount_rows(dialog, frame, ctx);
    add_space(6.0f);
    exit_time_row(dialog, frame, ctx);
    if (settle_reason_needed(dialog)) settle_reason_row(dialog, ctx);
    if (dialog.mode == ExitMode::Correction) ledger_amount_row(dialog, frame, ctx);
    if (dialog.more_open) {
        ImGui::Separator();
        more_action_rows(dialog, ctx);
    }
    if (storage->GetBool(show_end)) {
        ImGui::SetScrollHereY(1.0f);
        storage->SetBool(show_end, false);
    }
    if (kept <= 0.0f) storage->SetFloat(rows_key, ImGui::GetCursorPosY() + unopened_rows_height(dialog, ctx));
    ImGui::EndChild();

    // Judged with what the rows above left in this frame.
    const ExitProblem problem = exit_problem(dialog, frame.exit_stamp);
    add_space(14.0f);
    exit_footer(dialog, problem == ExitProblem::None, ctx);
    if (problem != ExitProblem::None) {
        const std::string text = exit_problem_text(problem, dialog);
        regular_text(text, 14.0f, ctx.color(Slot::bad));
        report_widget("problem:" + text, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    } else {
        ImGui::Dummy(ImVec2(0.0f, problem_height));
    }
    if (dialog.more_open && !more_before) storage->SetBool(show_end, true);
}

float exit_dialog_content_height(float display_height) {
    // The modal frame is at most the window less 40 points, and has 18 points of padding.
    return std::max(200.0f, display_height - 40.0f - 36.0f);
}

}  // namespace pomi
