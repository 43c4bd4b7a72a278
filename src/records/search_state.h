#pragma once
// The search screen's state for the whole run of the program, and the search
// that fills it.
#include <chrono>
#include <vector>

#include "core/src/result.h"
#include "records/search_form.h"
#include "store/reports.h"

namespace pomi {

class Store;

struct SearchState {
    SearchForm form;
    SearchFilter filter;  // the conditions of the last successful search
    SearchResult found;   // its records, newest entry first, and whether the list was cut
    bool searched = false;  // true from the first successful search on
};

// Checks the form (check_search_form); on success writes the normalised
// period texts back into the form, keeps the filter, replaces the results
// with Store::search's and sets `searched`. On an unreadable date returns the
// error text for the toast and changes nothing.
Status run_search(SearchState& state, Store& store, const std::vector<StoreRow>& all_stores,
                  std::chrono::year_month_day today);

}  // namespace pomi
