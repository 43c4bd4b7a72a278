#pragma once
// What the window panels draw through pieces of higher layers (the parking
// desk, the records and administration screens). Main wires them; a piece
// that is not wired leaves its place empty (a screen shows a plain line).
#include <imgui.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/action.h"
#include "app/theme.h"
#include "store/park.h"
#include "store/reports.h"
#include "store/store_row.h"

namespace pomi {

class App;
struct PeriodReport;

// What the parked-car table of the home screen is given each frame.
struct ParkedTableView {
    std::span<const Park* const> cars;   // already filtered, newest entry first
    const std::vector<StoreRow>& stores;  // the active stores
    std::string_view now;                 // "YYYY-MM-DD HH:MM:SS" of this frame
    std::string_view today;               // "YYYY-MM-DD" of this frame
    const ThemePalette& palette;
    float max_height;  // height left for the table in its frame
};

// The colours of the keypad's keys.
struct KeyColors {
    ImU32 control;
    ImU32 border;
    ImU32 text;
    ImU32 weak_text;
};

struct PanelHooks {
    // Parking desk: the top bar (mark, title, screen buttons and status).
    std::function<void(App&, const ThemePalette&)> top_bar;
    // Parking desk: the home screen's summary cards (they may set the home filter).
    std::function<void(App&, const ThemePalette&, const std::string& today)> summary_cards;
    // Parking desk: the parked-car table; row clicks push actions.
    std::function<void(const ParkedTableView&, std::vector<Action>&)> parked_table;
    // Parking desk: the hint line under the keypad's number box.
    std::function<void(std::string_view hint, ImU32 color)> keypad_frame;
    // Parking desk: one row of three keypad keys of the given size.
    std::function<void(const std::array<const char*, 3>& labels, const KeyColors& colors,
                       float key_width, float key_height, std::vector<Action>&)>
        keypad_keys;

    // Records: the search screen's filter area and results table.
    std::function<void(App&, ImU32 weak_text)> search_filter_area;
    std::function<void(ImU32 weak_text, ImU32 bad, const std::vector<Park>& results,
                       std::vector<Action>&)>
        search_results_table;
    // Records: the closing screen's header and its report of one period.
    std::function<void(App&)> closing_header;
    std::function<void(App&, const PeriodReport&, const std::string& from, const ThemePalette&)>
        closing_report_panel;
    // Records: the cells of the per-store grid inside report_card.
    std::function<void(ImU32 weak_text, ImU32 accent, const std::vector<StoreSummary>&, App&)>
        store_report_table;

    // Administration: the login form while locked, the tabs and pages while unlocked.
    std::function<void(const ThemePalette&, App&)> admin_login_frame;
    std::function<void(App&, ImU32 control, ImU32 weak_text)> admin_tabs_frame;
};

}  // namespace pomi
