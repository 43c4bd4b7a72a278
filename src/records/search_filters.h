#pragma once
// The filter box of the search screen: number, period and quick ranges in
// the first row; check boxes, store, status and discount choices, "찾기"
// and "CSV 저장" in the second. The controls write into the search form;
// "찾기", Enter in the number field and a quick range push Action::Search;
// "CSV 저장" pushes the export.
#include <imgui.h>

#include "app/action_sink.h"
#include "records/search_form.h"

namespace pomi {

class App;

void search_filter_area(ImU32 weak_text, const App& app, SearchForm& form, ActionSink& actions);
void search_number_period_filters(ImU32 weak_text, const App& app, SearchForm& form, ActionSink& actions);
void search_choice_filters(const App& app, SearchForm& form, ActionSink& actions);

}  // namespace pomi
