/*
 * Draws the home screen's row of summary cards and turns a click on a card into a new home-list
 * filter. summary_figures counts cars from the cached lists. draw_summary_cards then turns those
 * counts into Card entries in a fixed order: the stores, the total, the earlier-days card (only
 * when such cars exist), and the takings. It lays the cards out left to right and wraps to a new
 * line when one does not fit. A click pushes Action::SetHomeFilter with the value that
 * filter_after_click derives from the card's kind and the current filter: 0, -1 or a store id.
 */
#include "desk/summary_cards.h"

#include <imgui.h>

#include <algorithm>

#include "app/app.h"
#include "desk/desk_state.h"
#include "ui/widgets.h"
#include "printout/number_text.h"

namespace pomi {
namespace {

constexpr float kCardGap = 10.0f;
constexpr float kMinBodyWidth = 150.0f;
constexpr float kDotBox = 10.0f;
constexpr float kDotGap = 6.0f;

// One card as drawn. selected is worked out from the filter read at the start of the frame, and
// store_id is used only by Store cards.
struct Card {
    CardKind kind;
    std::int64_t store_id;
    std::string name;
    std::string figure;
    ImU32 color;
    bool selected;
};

// For example, (3, 12) gives "3/12": cars parked now over entries today.
std::string pair_text(std::int64_t a, std::int64_t b) {
    return std::to_string(a) + "/" + std::to_string(b);
}

}  // namespace

// A store card toggles: with filter 5, clicking store 5 gives 0 and clicking store 7 gives 7.
// Earlier toggles between -1 and 0, and Takings leaves the filter unchanged. The final return
// covers values outside the enum.
std::int64_t filter_after_click(CardKind kind, std::int64_t store_id, std::int64_t filter) {
    switch (kind) {
        case CardKind::Store: return filter == store_id ? 0 : store_id;
        case CardKind::Total: return 0;
        case CardKind::Earlier: return filter == -1 ? 0 : -1;
        case CardKind::Takings: return filter;
    }
    return filter;
}

void summary_badge(std::string_view name, ImU32 color, const ThemePalette& palette) {
    // The height of the name's line is measured so the dot is centred on the text line.
    const float line = text_size(name, 15.0f, false).y;
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    // The Dummy reserves the 10-wide dot box in the layout, so SameLine puts the name after it.
    // The radius-5 circle fills that box.
    ImGui::Dummy(ImVec2(kDotBox, line));
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(pos.x + kDotBox * 0.5f, pos.y + line * 0.5f),
                                                5.0f, color, 16);
    ImGui::SameLine(0.0f, kDotGap);
    regular_text(name, 15.0f, palette[Slot::weak_text]);
}

void summary_card_body(std::string_view name, std::string_view figure, ImU32 color,
                       const ThemePalette& palette) {
    ImGui::BeginGroup();
    const float left = ImGui::GetCursorScreenPos().x;
    summary_badge(name, color, palette);
    bold_text(figure, 30.0f, palette[Slot::text]);
    reserve_width(left, kMinBodyWidth);
    ImGui::EndGroup();
}

// The body is the widest of 150, the badge and the figure, plus the margin on each side. For
// example, a name 60 wide gives a badge of 10 + 6 + 60 = 76; with a figure 90 wide the body is
// 150.
float summary_card_width(std::string_view name, std::string_view figure) {
    const float badge = kDotBox + kDotGap + text_size(name, 15.0f, false).x;
    const float body = std::max({kMinBodyWidth, badge, text_size(figure, 30.0f, true).x});
    return body + 2.0f * kSummaryCardMarginX;
}

void draw_summary_cards(const App& app, ActionSink& actions, const ThemePalette& p,
                        const SummaryFigures& figures) {
    const std::int64_t filter = desk_state(app).home_filter;
    std::vector<Card> cards;
    // The extra 3 covers the total, earlier and takings cards.
    cards.reserve(figures.stores.size() + 3);
    for (const SummaryFigures::StoreCard& store : figures.stores)
        cards.push_back(Card{CardKind::Store, store.id, store.name, pair_text(store.parked, store.entered),
                             app.store_color(store.id), filter == store.id});
    cards.push_back(Card{CardKind::Total, 0, "합계", pair_text(figures.total_parked, figures.total_entered),
                         p[Slot::text], filter == 0});
    // With no cars from earlier days the card is left out, so the row has one card fewer.
    if (figures.earlier >= 1)
        cards.push_back(Card{CardKind::Earlier, 0, "지난날 남은 차", std::to_string(figures.earlier) + "대",
                             p[Slot::bad], filter == -1});
    cards.push_back(Card{CardKind::Takings, 0, "오늘 받은 돈", money_text(figures.takings) + "원",
                         p[Slot::accent], false});

    // Setting the spacing here makes the vertical gap between wrapped lines match kCardGap as
    // well. It is popped after the loop.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kCardGap, kCardGap));
    // This is the right edge of the content region in screen x, which the wrap test compares
    // against.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    float line_end = 0.0f;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card& card = cards[i];
        const float width = summary_card_width(card.name, card.figure);
        // The first card always starts the line. A later card stays on the line only if the
        // previous card's end plus the gap plus its own width fits; otherwise ImGui starts a new
        // line. For example, with line_end 600, width 180 and right 780, 600 + 10 + 180 = 790 does
        // not fit, so the card wraps.
        if (i > 0 && line_end + kCardGap + width <= right) ImGui::SameLine(0.0f, kCardGap);
        // The index makes each card's ID unique, even when two stores share a name.
        ImGui::PushID(static_cast<int>(i));
        const bool clicked =
            summary_card(app.ui.theme, card.name, card.figure, card.color, card.selected, summary_card_body);
        ImGui::PopID();
        // The drawn card's actual right edge feeds the next card's wrap test.
        line_end = ImGui::GetItemRectMax().x;
        // The filter was read at the start of the frame, and the new value is only pushed here, so
        // it applies when the action is handled.
        if (clicked) actions.push(Action::SetHomeFilter{filter_after_click(card.kind, card.store_id, filter)});
    }
    ImGui::PopStyleVar();
}

void summary_cards(const App& app, ActionSink& actions, const ThemePalette& palette, const std::string& today) {
    draw_summary_cards(app, actions, palette,
                       summary_figures(app.lists.stores, app.lists.parked, app.lists.today_totals, today));
}

}  // namespace pomi
