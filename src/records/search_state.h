#pragma once
// The search screen's state for the whole run of the program, and the search
// that fills it.
#include <chrono>
#include <string>
#include <vector>

#include "core/src/result.h"
#include "records/search_form.h"
#include "records/search_rows.h"
#include "store/reports.h"

namespace pomi {

class Store;

struct SearchState {
    SearchForm form;
    SearchFilter filter;  // the conditions of the last successful search
    SearchResult found;   // its records, newest entry first, and whether the list was cut
    // What the screen shows of `found`, made with it: the line above the
    // table (search_totals_line) and each record's row texts, in its order.
    std::string totals_line;
    std::vector<SearchRow> rows;
    bool searched = false;  // true from the first successful search on
};

// Checks the form (check_search_form); on success writes the normalised
// period texts back into the form, keeps the filter, replaces the results
// with Store::search's (and their totals line and rows) and sets `searched`. On an unreadable date returns the
// error text for the toast and changes nothing.
Status run_search(SearchState& state, Store& store, const std::vector<StoreRow>& all_stores,
                  std::chrono::year_month_day today);

}  // namespace pomi
