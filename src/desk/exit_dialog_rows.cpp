#include "desk/exit_dialog_rows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "ui/widgets.h"
#include "desk/dialog_layout.h"
#include "desk/exit_dialog_texts.h"
#include "desk/exit_discounts.h"
#include "printout/number_text.h"

namespace pomi {
namespace {

constexpr const char* kSettleReasons[] = {"이미 나갔는데 처리가 늦음", "할인 빠뜨림", "매장 잘못 고름", "시각 잘못 넣음"};
constexpr struct {
    const char* label;
    int minutes_ago;
} kQuickTimes[] = {{"지금", 0}, {"10분 전", 10}, {"30분 전", 30}, {"1시간 전", 60}};
constexpr int kQuickMinutes[] = {30, 60, 90, 120};
constexpr const char* kMoreActions[] = {"위치 바꾸기", "입차 시각 고침", "입차 취소", "같은 번호로 새 차 입차"};
constexpr float kChipHeight = 40.0f;

// The width a chip of this text takes, for the wrapping row.
float chip_width(const std::string& text, bool dot) {
    return toggle_width(text, dot);
}

// The width a button of this label takes when it is sized to fit.
float fitted_button_width(const std::string& label, float height) {
    return text_size(label, themed_button_text_size(height), true).x + ImGui::GetStyle().FramePadding.x * 2.0f;
}

// A discount chip is as wide as its widest face (none applied, applied, and
// for sheets a two-digit count), so a press moves nothing after it.
float discount_chip_width(const DiscountKind& kind) {
    const std::vector<AppliedDiscount> applied{{kind.name, false, kind.minutes}};
    float width = std::max(chip_width(discount_chip_label(kind, {}), false),
                           chip_width(discount_chip_label(kind, applied), false));
    if (kind.mode == DiscountMode::Minutes) width = std::max(width, chip_width(kind.name + " ×99", false));
    return width;
}

// A chip with a colour dot, pressed like the dialogs' other chips.
// A selected chip rings its dot in the label colour, so a dot in the colour of
// the chip's fill still shows which store is chosen.
bool dot_chip(const DialogContext& ctx, const std::string& label, bool selected, ImU32 dot) {
    const bool clicked = themed_toggle(ctx.theme(), label, selected, dot);
    if (selected) {
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 centre(min.x + 18.0f, (min.y + ImGui::GetItemRectMax().y) * 0.5f);
        ImGui::GetWindowDrawList()->AddCircle(centre, kChipDotRingRadius, ctx.color(Slot::on_accent), 20, 2.0f);
    }
    return clicked || released_over_last_item();
}

// A one-line field in a font of `size`, placed in `row` when given; true when
// edited in this frame. Its name is reported so tests can find it.
bool sized_field(const char* id, std::string& value, float width, float size, const char* hint,
                 CentredRow* row = nullptr) {
    FontScope font(size, false);
    if (row) row->place(ImGui::GetFrameHeight());
    const bool edited = text_field(id, value, width, 0, hint);
    report_widget(id, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    return edited;
}

// A label at the start of a row of chips, centred on the chips' height.
void chip_row_label(WrapRow& row, const char* label, float size, ImU32 color) {
    row.next(text_size(label, size, false).x);
    centred_text_box(label, size, false, color, kChipHeight);
    report_widget(label, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
}

// How many lines a wrapping row of items this wide takes in the available width.
int wrapped_lines(const std::vector<float>& widths) {
    const float avail = ImGui::GetContentRegionAvail().x;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    int lines = widths.empty() ? 0 : 1;
    float x = 0.0f;
    for (const float width : widths) {
        if (x > 0.0f && x + spacing + width > avail) {
            ++lines;
            x = 0.0f;
        }
        x += (x > 0.0f ? spacing : 0.0f) + width;
    }
    return lines;
}

// The height of a wrapping row of chips.
float chip_rows_height(const std::vector<float>& widths, float line_height) {
    return static_cast<float>(wrapped_lines(widths)) * (line_height + ImGui::GetStyle().ItemSpacing.y);
}

// The height the location chips take once open.
float location_chips_height(const DialogContext& ctx) {
    std::vector<float> widths;
    for (const Location& location : ctx.app.lists.locations)
        widths.push_back(chip_width(location.short_name + " " + location.name, false));
    widths.push_back(chip_width("없음", false));
    return chip_rows_height(widths, kChipHeight);
}

}  // namespace

float unopened_rows_height(const ExitDialog& dialog, const DialogContext& ctx) {
    float height = 0.0f;
    if (!dialog.full_applied) {
        std::vector<float> widths{text_size("전액 할인 사유(꼭)", 15.0f, false).x};
        for (const std::string& reason : ctx.app.lists.full_reasons) widths.push_back(chip_width(reason, false));
        height += chip_rows_height(widths, kChipHeight);
    }
    if (dialog.mode == ExitMode::Exit && !settle_reason_needed(dialog)) {
        std::vector<float> widths{text_size("시각·정산 사유(꼭)", 14.0f, false).x};
        for (const char* reason : kSettleReasons) widths.push_back(chip_width(reason, false));
        widths.push_back(settle_reason_field_width());
        height += chip_rows_height(widths, kChipHeight);
    }
    // Open, the further actions keep the place of their location chips themselves.
    if (dialog.mode == ExitMode::Exit && !dialog.more_open) {
        std::vector<float> widths;
        for (const char* label : kMoreActions) widths.push_back(fitted_button_width(label, 44.0f));
        height += 1.0f + ImGui::GetStyle().ItemSpacing.y + chip_rows_height(widths, 44.0f) +
                  location_chips_height(ctx);
    }
    return height;
}

float settle_reason_field_width() {
    // Wide enough for the longest chip's text, so a chosen reason shows whole.
    float widest = 160.0f;
    for (const char* reason : kSettleReasons)
        widest = std::max(widest, text_size(reason, 17.0f, false).x + ImGui::GetStyle().FramePadding.x * 2.0f + 8.0f);
    return widest;
}

void fee_store_rows(ExitDialog& dialog, DialogContext& ctx) {
    const bool moved = dialog.fee_store_id != dialog.park.store_id;
    bold_text(fee_store_caption(dialog), 15.0f, ctx.color(moved ? Slot::bad : Slot::weak_text));

    const std::vector<StoreRow>& stores = ctx.app.lists.stores;
    WrapRow row;
    for (const StoreRow& shop : stores) {
        row.next(chip_width(shop.policy.name, true));
        ImGui::PushID(static_cast<int>(shop.id));
        const bool pressed = dot_chip(ctx, shop.policy.name, shop.id == dialog.fee_store_id, ctx.store_color(shop.id));
        ImGui::PopID();
        if (pressed) choose_fee_store(dialog, shop.id);
    }
    if (dialog.mode == ExitMode::Exit && dialog.fee_store_id != dialog.park.store_id) {
        row.next(140.0f);
        if (dialog_button(ctx, "매장만 바꾸기", false, 140.0f, 40.0f))
            ctx.actions.push(Action::AskStoreChange{});
    }
}

void discount_rows(ExitDialog& dialog, const ExitFrame& frame, DialogContext& ctx) {
    const ImU32 bad = ctx.color(Slot::bad);
    bold_text("할인", 15.0f, ctx.color(Slot::weak_text));

    const std::vector<DiscountKind> kinds = frame.policy.discounts;
    bool has_input = false;
    WrapRow row;
    ImGui::PushID("##discounts");
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const DiscountKind& kind = kinds[i];
        has_input = has_input || kind.mode == DiscountMode::Input;
        const std::string label = discount_chip_label(kind, dialog.discounts);
        const bool applied = applied_count(dialog.discounts, kind.name) > 0;
        ImGui::PushID(static_cast<int>(i));
        // The place of a sheet chip's "−" is kept while no sheet is applied.
        const bool sheets = kind.mode == DiscountMode::Minutes;
        const float width = discount_chip_width(kind);
        row.next(width);
        if (dialog_chip(ctx, label, applied, width)) {
            switch (kind.mode) {
                case DiscountMode::Full: press_full_kind(dialog, kind); break;
                case DiscountMode::Input: press_input_kind(dialog, kind); break;
                case DiscountMode::Minutes: press_minutes_kind(dialog, kind, frame.policy, frame.minutes); break;
            }
        }
        if (sheets) {
            row.next(40.0f);
            if (!applied) ImGui::Dummy(ImVec2(40.0f, kChipHeight));
            else if (dialog_button(ctx, "−", false, 40.0f, 40.0f)) remove_sheet(dialog, kind.name);
        }
        ImGui::PopID();
    }
    if (has_input) {
        row.next(64.0f);
        sized_field("minutes", dialog.minutes_text, 64.0f, 18.0f, "분");
        for (const int minutes : kQuickMinutes) {
            row.next(48.0f);
            if (dialog_button(ctx, std::to_string(minutes), false, 48.0f, 40.0f)) press_quick_minutes(dialog, minutes);
        }
    }
    row.next(chip_width(kFullDiscountPrefix, false));
    if (dialog_chip(ctx, kFullDiscountPrefix, full_toggle_selected(dialog))) toggle_full_discount(dialog);
    // Last in the row: when it appears it moves nothing before it.
    if (!dialog.discounts.empty()) {
        row.next(120.0f);
        if (dialog_button(ctx, "할인 지우기", false, 120.0f, 40.0f)) clear_discounts(dialog);
    }
    ImGui::PopID();

    if (dialog.full_applied) {
        const std::vector<std::string>& reasons = ctx.app.lists.full_reasons;
        WrapRow reason_row;
        chip_row_label(reason_row, "전액 할인 사유(꼭)", 15.0f, bad);
        ImGui::PushID("##full_reasons");
        for (std::size_t i = 0; i < reasons.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            reason_row.next(chip_width(reasons[i], false));
            if (dialog_chip(ctx, reasons[i], dialog.full_reason == reasons[i])) choose_full_reason(dialog, reasons[i]);
            ImGui::PopID();
        }
        ImGui::PopID();
    }
    // The notice's line is kept while it is empty: a refused press moves no row below it.
    if (!dialog.notice.empty()) regular_text(dialog.notice, 14.0f, bad);
    else ImGui::Dummy(ImVec2(0.0f, text_size("0", 14.0f, false).y));
}

void exit_time_row(ExitDialog& dialog, const ExitFrame& frame, DialogContext& ctx) {
    CentredRow row(40.0f);
    row.text("출차 시각", 15.0f, true, ctx.color(Slot::weak_text));
    if (sized_field("exit_time", dialog.exit_time_text, 80.0f, 20.0f, "1340", &row)) dialog.follow_clock = false;
    if (dialog.mode == ExitMode::Exit) {
        for (const auto& quick : kQuickTimes) {
            row.place(36.0f);
            if (dialog_button(ctx, quick.label, false, 0.0f, 36.0f)) press_quick_time(dialog, quick.minutes_ago);
        }
    }
    if (!frame.exit_stamp) row.text("시각은 숫자 4개(예 1340)", 14.0f, false, ctx.color(Slot::bad));
}

void settle_reason_row(ExitDialog& dialog, DialogContext& ctx) {
    WrapRow row;
    chip_row_label(row, "시각·정산 사유(꼭)", 14.0f, ctx.color(Slot::bad));
    ImGui::PushID("##settle_reasons");
    for (const char* reason : kSettleReasons) {
        row.next(chip_width(reason, false));
        if (dialog_chip(ctx, reason, dialog.settle_reason == reason)) dialog.settle_reason = reason;
    }
    ImGui::PopID();
    const float width = settle_reason_field_width();
    row.next(width);
    sized_field("settle_reason", dialog.settle_reason, width, 17.0f, "직접");
}

void ledger_amount_row(ExitDialog& dialog, const ExitFrame& frame, DialogContext& ctx) {
    const ImU32 weak = ctx.color(Slot::weak_text);
    CentredRow row(40.0f);
    row.text("보안실 장부 금액", 15.0f, true, weak);
    const std::string hint = money_text(frame.fee.fee_after);
    sized_field("ledger_amount", dialog.ledger_amount_text, 120.0f, 20.0f, hint.c_str(), &row);
    row.text("원 (비우면 계산 요금)", 14.0f, false, weak);
}

void more_action_rows(ExitDialog& dialog, DialogContext& ctx) {
    const App& app = ctx.app;
    ActionSink& actions = ctx.actions;
    const Park& car = dialog.park;
    const auto button = [&](WrapRow& row, const char* label) {
        row.next(fitted_button_width(label, 44.0f));
        return dialog_button(ctx, label, false, 0.0f, 44.0f);
    };

    WrapRow row;
    if (button(row, kMoreActions[0])) dialog.location_open = !dialog.location_open;
    if (button(row, kMoreActions[1]))
        actions.push(Action::OpenReason{
            "입차 시각 고침", {"입차를 늦게 넣음", "시각 잘못 넣음"}, ReasonKind::FixEntryTime{"", car.id}});
    if (button(row, kMoreActions[2]))
        actions.push(Action::OpenReason{"입차 취소 — 잘못 넣은 입차를 지워요(기록은 남고 매출에서 빠져요)",
                                                 {"번호 잘못 침", "그냥 돌아 나감", "두 번 넣음"},
                                                 ReasonKind::VoidEntry{car.id}});
    if (button(row, kMoreActions[3])) {
        actions.push(Action::OpenEntryDialog{car.last4});
        ctx.keep_open = false;
    }
    // Closed, the chips keep their place: opening or closing them moves
    // nothing, and the rows never scroll away from the pointer for them.
    if (!dialog.location_open) {
        ImGui::Dummy(ImVec2(0.0f, std::max(0.0f, location_chips_height(ctx) - ImGui::GetStyle().ItemSpacing.y)));
        return;
    }

    // Every chip, the selected one too, stores its choice at once; "없음" comes last.
    const std::vector<Location>& locations = app.lists.locations;
    WrapRow chips;
    ImGui::PushID("##locations");
    for (std::size_t i = 0; i < locations.size(); ++i) {
        const Location& location = locations[i];
        const std::string label = location.short_name + " " + location.name;
        ImGui::PushID(static_cast<int>(i));
        chips.next(chip_width(label, false));
        if (dialog_chip(ctx, label, car.loc_short == location.short_name))
            actions.push(Action::SetLocation{location.short_name, car.id});
        ImGui::PopID();
    }
    chips.next(chip_width("없음", false));
    if (dialog_chip(ctx, "없음", car.loc_short.empty())) actions.push(Action::SetLocation{"", car.id});
    ImGui::PopID();
}

}  // namespace pomi
