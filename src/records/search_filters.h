#pragma once
// The filter box of the search screen: number, period and quick ranges in
// the first row; check boxes, store, status and discount choices, "찾기"
// and "CSV 저장" in the second. The controls write into the search form;
// "찾기", Enter in the number field and a quick range ask for a search,
// which runs before the next frame is drawn; "CSV 저장" queues the export.
#include <imgui.h>

namespace pomi {

class App;

void search_filter_area(ImU32 weak_text, App& app);
void search_number_period_filters(ImU32 weak_text, App& app);
void search_choice_filters(App& app);

}  // namespace pomi
