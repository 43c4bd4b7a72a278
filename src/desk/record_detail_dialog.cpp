/*
 * Draws one stored car record: a header with the last four digits, the ticket line and the amount
 * received, then a four-column grid of details, a scrolling list of audit lines and buttons that
 * depend on the record's status. The parts are drawn top to bottom from the dialog's park and
 * history. Buttons only push actions onto ctx.actions. Only "닫기" clears keep_open here.
 */
#include "desk/record_detail_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "ui/widgets.h"
#include "core/src/text.h"
#include "desk/car_lines.h"
#include "desk/dialog_layout.h"
#include "printout/number_text.h"

namespace pomi {
namespace {

// The last four digits, the ticket line with the plate under it, and at the
// right the amount received.
void record_header(const Park& park, const DialogContext& ctx) {
    const ImU32 weak = ctx.color(Slot::weak_text);
    // The header's top is saved so the amount can be drawn level with the big digits after the
    // group has moved the cursor down.
    const float top = ImGui::GetCursorPosY();
    const std::string amount = money_text(park.fee_after) + "원";
    const float width = text_size(amount, 40.0f, true).x;
    const float right = ImGui::GetWindowContentRegionMax().x;

    bold_text(park.last4, 56.0f, ctx.color(Slot::text));
    ImGui::SameLine(0.0f, 18.0f);
    // The ticket line and the plate take what the amount leaves; a long plate ends in an ellipsis.
    const float middle = std::max(40.0f, right - width - 18.0f - ImGui::GetCursorPosX());
    ImGui::BeginGroup();
    add_space(8.0f);
    clipped_text(record_ticket_line(park), 20.0f, true, ctx.color(Slot::text), middle);
    // A plate equal to the last four digits would repeat the big number, so it is left out.
    if (park.plate != park.last4) clipped_text(park.plate, 15.0f, false, weak, middle);
    ImGui::EndGroup();

    // The amount starts at right - width, or just after the group when the group already reaches
    // past that point.
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), right - width));
    ImGui::SetCursorPosY(top);
    bold_text(amount, 40.0f, ctx.color(Slot::accent));
    report_widget("amount:" + amount, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
}

std::string discounts_text(const Park& park) {
    std::string out = money_text(park.discount_amt) + "원 ";
    for (std::size_t i = 0; i < park.discounts.size(); ++i) {
        const AppliedDiscount& d = park.discounts[i];
        if (i > 0) out += ", ";
        // A full discount shows its name alone, and any other adds a minutes suffix built from its
        // name and minutes. Entries are joined by ", " after the total.
        out += d.full ? d.name : d.name + minutes_after_name(d.name, d.minutes);
    }
    return out;
}

// Label and value pairs in four columns.
void record_detail_grid(const Park& park, const DialogContext& ctx) {
    const ImU32 weak = ctx.color(Slot::weak_text);
    std::string out_text;
    if (park.out_at) {
        // A stamp is cut to its first 16 characters, dropping the seconds, and a shorter one shows
        // empty. "(지정)" is still added to an empty text when out_manual is set.
        out_text = char_count(*park.out_at) < 16 ? std::string() : first_chars(*park.out_at, 16);
        if (park.out_manual) out_text += " (지정)";
    }
    const std::string rows[4][4] = {
        {"매장", park.store_name + (park.store_id != park.store_id_in ? " (바꿈)" : ""), "위치", park.loc_short},
        {"입차", char_count(park.in_at) < 16 ? std::string() : first_chars(park.in_at, 16), "출차", out_text},
        {"주차 시간", duration_text(park.park_min), "할인 전", money_text(park.fee_before) + "원"},
        {"할인", discounts_text(park), "메모", park.memo},
    };
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9.0f, 3.0f));
    if (ImGui::BeginTable("##record_grid", 4, ImGuiTableFlags_SizingFixedFit)) {
        for (const auto& row : rows) {
            ImGui::TableNextRow();
            for (int column = 0; column < 4; ++column) {
                ImGui::TableNextColumn();
                // Even columns hold labels in the weak colour at 15 points, and odd ones hold
                // values at 17.
                if (column % 2 == 0) regular_text(row[column], 15.0f, weak);
                else regular_text(row[column], 17.0f, ctx.color(Slot::text));
            }
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

// The audit lines, each wrapped at the dialog's edge, in a scroll area at most 180 points high.
void record_history_lines(const std::vector<ParkHistoryRow>& history, const DialogContext& ctx) {
    const ImU32 weak = ctx.color(Slot::weak_text);
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    // Measured a scroll bar narrower than the area, so the lines fit also when it shows.
    const float wrap = std::max(40.0f, ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ScrollbarSize);
    std::vector<std::string> lines;
    float total = 0.0f;
    {
        FontScope font(14.0f, false);
        for (const ParkHistoryRow& row : history) {
            lines.push_back(record_history_line(row));
            // Each line is measured with the 14-point font and wrap width it is drawn with, plus
            // the item spacing, so the total matches the drawn height.
            total += ImGui::CalcTextSize(lines.back().c_str(), nullptr, false, wrap).y + spacing;
        }
    }
    const float line = text_size("0", 14.0f, false).y + spacing;
    // The area is at least one line high, even with no history, and at most 180. Three lines of 20
    // give 60.
    const float height = std::min(180.0f, std::max(line, total));
    ImGui::BeginChild("##history", ImVec2(0.0f, height), false);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
    for (const std::string& text : lines) {
        regular_text(text, 14.0f, weak);
        report_widget("history:" + text, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    }
    ImGui::PopTextWrapPos();
    ImGui::EndChild();
}

// "닫기", then the corrections the record's status allows. Only "닫기"
// closes; the others are replaced by the dialog their action opens.
void record_actions(const Park& park, DialogContext& ctx) {
    ActionSink& actions = ctx.actions;
    // The label is measured at the themed button size so WrapRow can place it before the button
    // draws at its natural width (0).
    const auto button = [&](WrapRow& row, const std::string& label, bool primary) {
        row.next(text_size(label, themed_button_text_size(54.0f), true).x + ImGui::GetStyle().FramePadding.x * 2.0f);
        return dialog_button(ctx, label, primary, 0.0f, 54.0f);
    };
    WrapRow row;
    row.next(110.0f);
    if (dialog_button(ctx, "닫기", false, 110.0f, 54.0f)) ctx.keep_open = false;
    // Out offers reprint, resettle and a cancel of the exit. Void offers an undo of the void, and
    // both of these reason dialogs use BackToParked. Handover opens the correction, and In goes
    // back to the exit screen.
    switch (park.status) {
        case ParkStatus::In:
            if (button(row, "출차 화면으로", true)) actions.push(Action::OpenCar{park.id});
            break;
        case ParkStatus::Out:
            if (button(row, "영수증 다시 인쇄", true)) actions.push(Action::ReprintReceipt{park.id});
            if (button(row, "다시 정산", false)) actions.push(Action::OpenResettle{park.id});
            if (button(row, "출차 취소", false))
                actions.push(Action::OpenReason{"출차 취소 — 다시 주차 중으로 돌려요(받은 돈은 빠져요)",
                                                     {"잘못 출차", "다른 차를 출차함"},
                                                     ReasonKind::BackToParked{park.id}});
            break;
        case ParkStatus::Void:
            if (button(row, "입차 취소 되돌리기", false))
                actions.push(Action::OpenReason{"입차 취소 되돌리기 — 다시 주차 중으로", {"잘못 취소함"},
                                                     ReasonKind::BackToParked{park.id}});
            break;
        case ParkStatus::Handover:
            if (button(row, "보안실 보정 입력", true)) actions.push(Action::OpenCorrection{park.id});
            break;
    }
}

}  // namespace

void show_record_detail_dialog(RecordDetailDialog& d, DialogContext& ctx) {
    // The order sets the layout: the header, the grid, the history title and list, then the
    // buttons at the bottom.
    record_header(d.park, ctx);
    record_detail_grid(d.park, ctx);
    add_space(8.0f);
    bold_text("이 차의 기록", 15.0f, ctx.color(Slot::weak_text));
    record_history_lines(d.history, ctx);
    add_space(12.0f);
    record_actions(d.park, ctx);
}

}  // namespace pomi
