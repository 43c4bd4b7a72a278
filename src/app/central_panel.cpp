// The central panel: the home, search, closing and administration screens.
#include <imgui.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/panels.h"
#include "app/period_report.h"
#include "app/screen_figures.h"
#include "app/theme.h"
#include "app/widgets.h"
#include "core/src/clock.h"

namespace pomi {
namespace {

constexpr const char* kHomeCaption = "주차 중 / 오늘 입차 — 누르면 그 매장만 보여요";
constexpr const char* kSearchHint =
    "조건을 넣고 찾기를 누르세요. 이미 나간 차·취소한 차도 다 나와요.";
constexpr const char* kAdminIdleLocked = "관리자 화면을 10분 동안 안 써서 잠갔어요";
// The check below uses >=, so the screen locks only after more than 600 seconds pass without
// recorded input.
constexpr std::int64_t kAdminIdleSeconds = 601;

void home_screen(App& app, const ThemePalette& p) {
    const std::string today = today_text();
    const std::string now = now_text();
    const PanelHooks& hooks = app.hooks.panels;

    if (hooks.summary_cards) hooks.summary_cards(app, p, today);
    regular_text(kHomeCaption, 13.0f, p[Slot::weak_text]);
    add_space(8.0f);

    // The cars are narrowed by the home filter and today's date, and this one list goes to the
    // table, which gets the height left below the caption.
    const std::vector<const Park*> cars = filter_parked(app.lists.parked, app.ui.home_filter, today);
    FrameStyle style = card_style(p);
    style.fill_width = true;
    // The frame stays open until the function returns, so the table hook draws inside the card.
    Frame frame(style);
    if (hooks.parked_table) {
        const ParkedTableView view{cars, app.lists.stores, now, today, p,
                                   ImGui::GetContentRegionAvail().y};
        hooks.parked_table(view, app.actions);
    }
}

void search_screen(App& app, const ThemePalette& p) {
    const PanelHooks& hooks = app.hooks.panels;
    const ImU32 weak = p[Slot::weak_text];
    {
        FrameStyle style = card_style(p);
        style.fill_width = true;
        Frame frame(style);
        if (hooks.search_filter_area) hooks.search_filter_area(app, weak);
    }
    add_space(8.0f);
    // Before the first search, only the hint is shown and no results card is drawn.
    if (!app.search.searched) {
        regular_text(kSearchHint, 16.0f, weak);
        return;
    }
    // The results are copied out of app.search, and the table draws this copy with the action
    // queue rather than the search state itself.
    const std::vector<Park> results = app.search.results;
    bold_text(search_totals_line(results), 17.0f);
    FrameStyle style = card_style(p);
    style.fill_width = true;
    Frame frame(style);
    if (hooks.search_results_table)
        hooks.search_results_table(weak, p[Slot::bad], results, app.actions);
}

void closing_screen(App& app, const ThemePalette& p) {
    const PanelHooks& hooks = app.hooks.panels;
    if (hooks.closing_header) hooks.closing_header(app);
    add_space(8.0f);

    // The header may have changed the period just now: the report follows in this frame.
    const PeriodRange range = period_range(app.ui.closing_date, app.ui.closing_period);
    // The key combines the period with the data generation, so a change to either one reloads the
    // report in this same frame.
    const std::string key = period_report_key(range.from, range.to, app.lists.data_generation);
    if (!app.ui.report_cache || app.ui.report_cache->key != key) {
        app.ui.report_cache = ReportCache{
            key, std::make_shared<const PeriodReport>(load_period_report(app.store, range.from, range.to))};
    }
    // Held apart while it is drawn: the panel's buttons may refresh the lists,
    // which drops the cache; the next frame then loads the report again.
    const std::shared_ptr<const PeriodReport> report = app.ui.report_cache->report;
    if (ImGui::BeginChild("##closing_report", ImVec2(0.0f, 0.0f), false)) {
        if (hooks.closing_report_panel) hooks.closing_report_panel(app, *report, range.from, p);
    }
    // EndChild is called whether or not BeginChild returned true, as ImGui requires.
    ImGui::EndChild();
}

void admin_screen(App& app, const ThemePalette& p) {
    Session& session = app.session;
    // An admin idle past the limit is logged out here, before anything is drawn, so the same frame
    // already shows the login frame together with the notice.
    if (session.admin && clock::seconds_since(session.admin_activity) >= kAdminIdleSeconds) {
        session.admin = false;
        app.show_info(kAdminIdleLocked);
    }
    const PanelHooks& hooks = app.hooks.panels;
    if (session.admin) {
        // Only frames with input refresh the activity time, so an admin screen left open without
        // input still locks.
        if (frame_has_input()) session.admin_activity = clock::mono_millis();
        if (hooks.admin_tabs_frame)
            hooks.admin_tabs_frame(app, p[Slot::control], p[Slot::weak_text]);
        return;
    }
    add_space(60.0f);
    if (hooks.admin_login_frame) hooks.admin_login_frame(p, app);
}

}  // namespace

void central_panel(App& app) {
    const ThemePalette p = theme_palette(app.ui.theme);
    switch (app.ui.screen) {
        case Screen::Search:
            search_screen(app, p);
            break;
        case Screen::Closing:
            closing_screen(app, p);
            break;
        case Screen::Admin:
            admin_screen(app, p);
            break;
        // Any screen not listed above, home included, draws the home screen.
        default:
            home_screen(app, p);
            break;
    }
}

}  // namespace pomi
