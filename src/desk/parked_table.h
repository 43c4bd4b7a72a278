#pragma once
// The table of parked cars on the home screen: a header row, one row per
// car with its elapsed time and the fee it would pay now, the empty-state
// text, and a click that opens the car.
#include <imgui.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/action_sink.h"
#include "store/park.h"
#include "store/store_row.h"
#include "ui/theme.h"

namespace pomi {

inline constexpr const char* kParkedEmptyText =
    "주차 중인 차가 없어요. 오른쪽 번호판에 끝 4자리를 치고 확인을 누르면 입차할 수 있어요.";

// What the table is given each frame.
struct ParkedTableView {
    std::span<const Park* const> cars;   // already filtered, newest entry first
    const std::vector<StoreRow>& stores;  // the active stores
    std::string_view now;                 // "YYYY-MM-DD HH:MM:SS" of this frame
    std::string_view today;               // "YYYY-MM-DD" of this frame
    const ThemePalette& palette;
    float max_height;  // height left for the table in its frame
};

// What one row shows, worked out from the car, the active stores and the clock.
struct ParkedRow {
    bool show_plate = false;    // the full plate differs from the last four digits
    std::string entry;          // "HH:MM", or "MM-DD HH:MM" for a car of an earlier day
    bool earlier_day = false;   // business date of entry is not today
    std::string elapsed;        // "{}분", "{}시간" or "{}시간 {}분"
    std::string fee;            // "{}원": the fee if the car left now; 0 without its store
    ImU32 dot;                  // the store's colour, weak_text without its store
};
ParkedRow parked_row(const Park& car, const std::vector<StoreRow>& stores, std::string_view now,
                     std::string_view today, const ThemePalette& palette);

// The whole table (or the empty text) inside the home screen's frame.
void parked_table(const ParkedTableView& view, ActionSink& actions);

// The pieces the table is made of.
void parked_table_header(ImU32 weak_text);
void parked_table_rows(int index, const ParkedTableView& view, ActionSink& actions);
void parked_empty_text(ImU32 weak_text);

}  // namespace pomi
