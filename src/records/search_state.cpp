/*
 * Runs a search on the form's conditions; only a form that passes the check replaces the filter,
 * results, totals line and prepared rows and sets searched.
 */
#include "records/search_state.h"

#include "records/search_totals.h"
#include "store/store.h"

namespace pomi {

Status run_search(SearchState& state, Store& store, const std::vector<StoreRow>& all_stores,
                  std::chrono::year_month_day today) {
    Result<CheckedSearch> checked = check_search_form(state.form, all_stores, today);
    // Returns before any field is written, so a failed check leaves the last results on screen.
    if (!checked) return fail(std::move(checked.error()));
    state.form.typed_from = std::move(checked->typed_from);
    state.form.typed_to = std::move(checked->typed_to);
    state.filter = std::move(checked->filter);
    state.found = store.search(state.filter);
    state.totals_line = search_totals_line(state.found);
    state.rows.clear();
    state.rows.reserve(state.found.parks.size());
    // One prepared row per record, in the results' order, so row i describes parks[i].
    for (const Park& park : state.found.parks) state.rows.push_back(search_row(park));
    state.searched = true;
    return ok();
}

}  // namespace pomi
