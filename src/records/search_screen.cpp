/*
 * Draws the search screen: the filter area sits in a full-width card, followed by the hint until a
 * search has run, or else the totals line and a second card with the results table.
 */
#include "records/search_screen.h"

#include "app/app.h"
#include "records/records_state.h"
#include "records/search_filters.h"
#include "records/search_results_table.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

constexpr const char* kSearchHint =
    "조건을 넣고 찾기를 누르세요. 이미 나간 차·취소한 차도 다 나와요.";

}  // namespace

void search_screen(const App& app, SearchForm& form, ActionSink& actions) {
    const ThemePalette& p = theme_palette(app.ui.theme);
    const ImU32 weak = p[Slot::weak_text];
    {
        FrameStyle style = card_style(p);
        style.fill_width = true;
        Frame frame(style);
        search_filter_area(weak, app, form, actions);
    }
    add_space(8.0f);
    const SearchState& search = records_state(app).search;
    if (!search.searched) {
        regular_text(kSearchHint, 16.0f, weak);
        return;
    }
    bold_text(search.totals_line, 17.0f);
    FrameStyle style = card_style(p);
    style.fill_width = true;
    Frame frame(style);
    // The table is given the height left in the card and scrolls beyond it.
    search_results_table(weak, p[Slot::bad], search.found.parks, search.rows, ImGui::GetContentRegionAvail().y,
                         actions);
}

}  // namespace pomi
