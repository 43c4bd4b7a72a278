/*
 * Builds the new-entry dialog each frame from a NewEntryDialog record that its widgets edit in
 * place. The parts come in order: the header, the store cards, the location chips, the plate and
 * time fields, up to three of today's records, and the buttons. The store choice lives in d.store
 * and changes on a card click or keys 1 to 4. The enter button and Enter do nothing until that id
 * matches a listed store. Saving pushes one SaveEntry action built from the record's fields and
 * closes the dialog through ctx.keep_open.
 */
#include "desk/new_entry_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "ui/widgets.h"
#include "core/src/clock.h"
#include "core/src/text.h"
#include "desk/car_lines.h"
#include "desk/dialog_layout.h"

namespace pomi {
namespace {

constexpr float kCardGap = 10.0f;
constexpr float kCardMargin = 12.0f;

// The typed number, and beside it the question.
void entry_header(const std::string& number, ImU32 text, ImU32 weak) {
    ImGui::BeginGroup();
    bold_text(number, 64.0f, text);
    ImGui::EndGroup();
    ImGui::SameLine(0.0f, 18.0f);
    ImGui::BeginGroup();
    // Moves the two question lines down so they sit beside the 64-point number.
    add_space(14.0f);
    bold_text("주차 중인 차가 없어요", 20.0f, text);
    regular_text("입차할까요?", 17.0f, weak);
    ImGui::EndGroup();
}

// One card's text, centred: its key number and name, then its fees.
void store_choice_item(ImDrawList* dl, const ImRect& inner, std::size_t place, const StoreRow& shop,
                       ImU32 store_color, ImU32 weak) {
    // A name or fee line wider than the card ends with "…"; the key number stays.
    const std::string key = std::to_string(place + 1) + "  ";
    // The name gets the card's inner width less the measured key prefix, so only the name is
    // ellipsized.
    const std::string title =
        key + ellipsized(shop.policy.name, 22.0f, true, inner.GetWidth() - text_size(key, 22.0f, true).x);
    const std::string fees = ellipsized(store_fee_summary(shop.policy), 13.0f, false, inner.GetWidth());
    const ImVec2 title_size = text_size(title, 22.0f, true);
    const ImVec2 fees_size = text_size(fees, 13.0f, false);
    const float gap = 4.0f;
    // The title and fee lines are centred as one block. A card too short for both starts them at
    // its top, never above it.
    float y = inner.Min.y + std::max(0.0f, (inner.GetHeight() - title_size.y - gap - fees_size.y) * 0.5f);
    // Each call advances y by its line's height, so calls made in order stack the lines.
    const auto centred = [&](const std::string& text, float size, bool bold, ImU32 color, ImVec2 text_dim) {
        FontScope font(size, bold);
        const float x = inner.Min.x + std::max(0.0f, (inner.GetWidth() - text_dim.x) * 0.5f);
        dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(x, y), color, text.data(),
                    text.data() + text.size());
        // The probe label is built and reported only while a widget probe is set.
        if (widget_probe_set()) report_widget("card-text:" + text, ImRect(x, y, x + text_dim.x, y + text_dim.y));
        y += text_dim.y;
    };
    // The clip keeps any overlong line inside the card's inner rect.
    dl->PushClipRect(inner.Min, inner.Max, true);
    centred(title, 22.0f, true, store_color, title_size);
    y += gap;
    centred(fees, 13.0f, false, weak, fees_size);
    dl->PopClipRect();
}

// One card per store in a row, all of one width; a click chooses that one.
void entry_store_choice(const std::vector<StoreRow>& stores, std::optional<std::int64_t>& chosen,
                        const DialogContext& ctx) {
    // With no stores n is 1, so the width division never divides by zero; the loop then draws
    // nothing.
    const std::size_t n = std::max<std::size_t>(1, stores.size());
    const float avail = ImGui::GetContentRegionAvail().x;
    // Worked case: 620 points across three stores gives (620-2*10)/3 = 200 per card.
    const float width = std::max(1.0f, (avail - static_cast<float>(n - 1) * kCardGap) / static_cast<float>(n));
    // The height fits one bold 22 title line, the 4-point gap and one 13 fee line inside the
    // 12-point margins.
    const float height = kCardMargin * 2.0f + text_size("1", 22.0f, true).y + 4.0f + text_size("1", 13.0f, false).y;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (std::size_t i = 0; i < stores.size(); ++i) {
        const StoreRow& shop = stores[i];
        if (i > 0) ImGui::SameLine(0.0f, kCardGap);
        ImGui::PushID(static_cast<int>(i));
        const bool pressed = invisible_button("##store", ImVec2(width, height)) || released_over_last_item();
        ImGui::PopID();
        const ImRect rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        report_widget(std::to_string(i + 1) + "  " + shop.policy.name, rect);
        const bool selected = chosen && *chosen == shop.id;
        const ImU32 color = ctx.store_color(shop.id);
        dl->AddRectFilled(rect.Min, rect.Max, ctx.color(selected ? Slot::control : Slot::surface), 12.0f);
        const float border = selected ? 3.0f : 1.0f;
        // A selected card gets a 3-point border in its store colour, inset by (3-1)/2 = 1, so the
        // thicker line stays inside the card.
        const float inset = (border - 1.0f) * 0.5f;
        dl->AddRect(rect.Min + ImVec2(inset, inset), rect.Max - ImVec2(inset, inset),
                    selected ? color : ctx.color(Slot::border), 12.0f, 0, border);
        ImRect inner(rect.Min + ImVec2(kCardMargin, kCardMargin), rect.Max - ImVec2(kCardMargin, kCardMargin));
        store_choice_item(dl, inner, i, shop, color, ctx.color(Slot::weak_text));
        // The choice is applied after the card is drawn, so the selected look appears on the next
        // frame.
        if (pressed) chosen = shop.id;
    }
    // Without cards the row still takes the cards' height, so the parts below do not move up.
    if (stores.empty()) ImGui::Dummy(ImVec2(0.0f, height));
}

// One chip per location; the chosen one again leaves the car without a location.
void entry_location_chips(const std::vector<Location>& locations, std::string& location, const DialogContext& ctx) {
    WrapRow row;
    for (std::size_t i = 0; i < locations.size(); ++i) {
        const Location& place = locations[i];
        const std::string label = place.short_name + " " + place.name;
        // Each chip's width, its bold 16 label plus frame padding on both sides, is given to the
        // wrap row before the chip is drawn.
        row.next(text_size(label, 16.0f, true).x + ImGui::GetStyle().FramePadding.x * 2.0f);
        ImGui::PushID(static_cast<int>(i));
        const bool selected = location == place.short_name;
        if (dialog_chip(ctx, label, selected)) location = selected ? std::string() : place.short_name;
        ImGui::PopID();
    }
}

// The optional full plate and the entry time with "지금".
void entry_plate_time_fields(NewEntryDialog& d, const DialogContext& ctx) {
    const ImU32 weak = ctx.color(Slot::weak_text);
    CentredRow row(40.0f);
    row.text("전체 번호(선택)", 15.0f, false, weak);
    {
        FontScope font(18.0f, false);
        row.place(ImGui::GetFrameHeight());
        // The hint shows a sample plate ending in the typed digits.
        const std::string hint = "예: 12가" + d.number;
        text_field("plate", d.plate, 200.0f, 0, hint.c_str());
        report_widget("plate", ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    }
    row.gap(16.0f);
    row.text("입차 시각", 15.0f, false, weak);
    {
        FontScope font(18.0f, false);
        row.place(ImGui::GetFrameHeight());
        // A click selects what the field holds, so the typed time replaces it.
        text_field("time", d.time_text, 80.0f, ImGuiInputTextFlags_AutoSelectAll, "1340");
        report_widget("time", ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    }
    row.place(34.0f);
    if (dialog_button(ctx, "지금", false, 64.0f, 34.0f)) {
        d.opened_at = now_text();
        // Takes hours and minutes from characters 11-12 and 14-15 of the stamp, so "13:40" there
        // gives "1340", the form the field takes. shown_time keeps the value that was filled in.
        d.shown_time = d.time_text = char_slice(d.opened_at, 11, 13) + char_slice(d.opened_at, 14, 16);
    }
}

// "취소 (Esc)" and, at the right, the enter button that saves with the store chosen.
void entry_buttons(NewEntryDialog& d, const std::vector<StoreRow>& stores, DialogContext& ctx) {
    if (dialog_button(ctx, "취소 (Esc)", false, 160.0f, 60.0f)) ctx.keep_open = false;

    const StoreRow* store = nullptr;
    // The chosen id is looked up again every frame, so a store that has left the list leaves the
    // enter button disabled.
    if (d.store)
        for (const StoreRow& row : stores)
            if (row.id == *d.store) store = &row;

    const float width = 300.0f;
    // Puts the button at the right edge, or just after the cancel button when the row is too
    // narrow for that.
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width));
    const std::string label = store ? store->policy.name + " 입차 (Enter)" : std::string("매장을 고르세요");
    const bool pressed = dialog_button(ctx, label, store != nullptr, width, 60.0f);
    // A click and an Enter in one frame save once.
    const bool enter = ctx.enter_pressed();
    // Enter with no store chosen does nothing.
    if (store && (pressed || enter)) {
        ctx.actions.push(
            Action::SaveEntry{d.number, d.location, d.plate, d.time_text, store->id, d.opened_at, d.shown_time});
        ctx.keep_open = false;
    }
}

}  // namespace

void show_new_entry_dialog(NewEntryDialog& d, DialogContext& ctx) {
    const ImU32 weak = ctx.color(Slot::weak_text);
    entry_header(d.number, ctx.color(Slot::text), weak);

    add_space(12.0f);
    bold_text("매장 (꼭 고르세요 · 키보드 1·2·3)", 15.0f, weak);
    const std::vector<StoreRow>& stores = ctx.app.lists.stores;
    if (stores.empty()) {
        // Every store is hidden: say so, and where to change it, instead of offering nothing.
        bold_text(kNoStoreOpenText, 17.0f, ctx.color(Slot::bad));
        report_widget(kNoStoreOpenText, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    }
    entry_store_choice(stores, d.store, ctx);
    // Keys 1-4 choose the first four stores; of several in one frame the last one wins.
    for (int key = 1; key <= 4; ++key)
        if (ctx.choice_key(key) && stores.size() >= static_cast<std::size_t>(key)) d.store = stores[key - 1].id;

    add_space(12.0f);
    bold_text("주차 위치 (안 골라도 돼요)", 15.0f, weak);
    const std::vector<Location>& locations = ctx.app.lists.locations;
    entry_location_chips(locations, d.location, ctx);

    add_space(10.0f);
    entry_plate_time_fields(d, ctx);

    if (!d.today_records.empty()) {
        add_space(8.0f);
        // Only the first three of today's records are listed.
        for (std::size_t i = 0; i < d.today_records.size() && i < 3; ++i)
            regular_text(today_record_line(d.today_records[i]), 14.0f, weak);
    }

    add_space(16.0f);
    // The buttons come last, so a save reads every field as edited in this frame.
    entry_buttons(d, stores, ctx);
}

}  // namespace pomi
