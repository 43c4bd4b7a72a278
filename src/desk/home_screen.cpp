/*
 * Draws the home screen each frame from the app's cached lists. The summary cards come first, then
 * the caption, then a card-styled frame that holds the parked table. The date and time are read
 * once per call, so the filter and every row use the same values.
 */
#include "desk/home_screen.h"

#include <imgui.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "core/src/clock.h"
#include "desk/desk_state.h"
#include "desk/parked_filter.h"
#include "desk/parked_table.h"
#include "desk/summary_cards.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

constexpr const char* kHomeCaption = "주차 중 / 오늘 입차 — 누르면 그 매장만 보여요";

}  // namespace

void home_screen(const App& app, ActionSink& actions) {
    const ThemePalette& p = theme_palette(app.ui.theme);
    const std::string today = today_text();
    const std::string now = now_text();

    summary_cards(app, actions, p, today);
    regular_text(kHomeCaption, 13.0f, p[Slot::weak_text]);
    add_space(8.0f);

    // Pointers into the cached list: the filter copies no car.
    const std::vector<const Park*> cars =
        filter_parked(app.lists.parked, desk_state(app).home_filter, today);
    FrameStyle style = card_style(p);
    style.fill_width = true;
    Frame frame(style);
    // The table gets the height left below the caption and sizes itself from it.
    const ParkedTableView view{cars, app.lists.stores, now, today, p, ImGui::GetContentRegionAvail().y};
    parked_table(view, actions);
}

}  // namespace pomi
