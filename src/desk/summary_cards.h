#pragma once
// The summary cards of the home screen: one per active store with the cars
// parked now and the entries of today, the total, the cars left from earlier
// days (while there are any) and today's takings. A click chooses which cars
// the parked-car table lists.
#include <imgui.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/action_sink.h"
#include "ui/theme_palette.h"
#include "core/src/saturating.h"
#include "store/park.h"
#include "store/store_row.h"

namespace pomi {

class App;

struct SummaryFigures {
    struct StoreCard {
        std::int64_t id = 0;
        std::string name;
        std::int64_t parked = 0;   // cars of the store parked now
        std::int64_t entered = 0;  // the store's entries of today
    };
    std::vector<StoreCard> stores;  // the active stores, in list order
    std::int64_t total_parked = 0;   // over the active stores only
    std::int64_t total_entered = 0;
    std::int64_t earlier = 0;  // parked cars whose business date is not today, any store
    std::int64_t takings = 0;  // fee_after over all of today's totals
};

// Counts for the cards from the cached lists. `Totals` is a row of today's
// per-store totals with `store_id`, `in_cnt` and `fee_after`.
template <class Totals>
SummaryFigures summary_figures(const std::vector<StoreRow>& stores, const std::vector<Park>& parked,
                               const std::vector<Totals>& today_totals, std::string_view today) {
    SummaryFigures figures;
    figures.stores.reserve(stores.size());
    for (const StoreRow& store : stores) {
        SummaryFigures::StoreCard card{store.id, store.policy.name, 0, 0};
        for (const Totals& row : today_totals)
            if (row.store_id == store.id) {
                card.entered = row.in_cnt;
                break;
            }
        figures.stores.push_back(std::move(card));
    }
    for (const Park& car : parked) {
        if (car.biz_in != today) ++figures.earlier;
        for (SummaryFigures::StoreCard& card : figures.stores)
            if (card.id == car.store_id) {
                ++card.parked;
                break;
            }
    }
    for (const SummaryFigures::StoreCard& card : figures.stores) {
        figures.total_parked += card.parked;
        figures.total_entered = saturating_add(figures.total_entered, card.entered);
    }
    for (const Totals& row : today_totals) figures.takings = saturating_add(figures.takings, row.fee_after);
    return figures;
}

// What a click on a card makes of the home list filter.
enum class CardKind { Store, Total, Earlier, Takings };
std::int64_t filter_after_click(CardKind kind, std::int64_t store_id, std::int64_t filter);

// The inside of one card: a dot and the name at 15 in weak_text, then the
// figure in bold 30 in text; at least 150 wide.
void summary_card_body(std::string_view name, std::string_view figure, ImU32 color,
                       const ThemePalette& palette);
// The card's first line: the dot in a 10 x 10 space, then the name.
void summary_badge(std::string_view name, ImU32 color, const ThemePalette& palette);
// The width a card takes (frame included).
float summary_card_width(std::string_view name, std::string_view figure);

// Draws the card row, wrapping onto further lines; a card's click pushes
// Action::SetHomeFilter.
void draw_summary_cards(const App& app, ActionSink& actions, const ThemePalette& palette,
                        const SummaryFigures& figures);

// The card row of the home screen from the App's lists.
void summary_cards(const App& app, ActionSink& actions, const ThemePalette& palette, const std::string& today);

}  // namespace pomi
