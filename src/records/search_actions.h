#pragma once
// What the search screen and the record-history dialog ask of the records:
// running the search, writing its results to a CSV file and reissuing a
// receipt. They run in action handlers and script steps, never while drawing.
#include <cstdint>

#include "app/action.h"

namespace pomi {

class App;

// Runs the search of the screen's fields against the store (today's year for
// four-digit dates, the cached all-stores list for the store combo); an
// unreadable date becomes its error toast and changes nothing.
void search_now(App& app);

// Action::Search: a quick range's period into the form, then search_now.
void apply_search(App& app, const Action::Search& search);

// Action::ExportCsv "search": the current results behind a byte-order mark in
// the reports folder; the toast names the file, or says why nothing was saved.
void export_search_results(App& app);

// Action::ReprintReceipt: the audit row "영수증 재발행" first, then the
// receipt marked as a reissue through the worker. Nothing for an unknown car.
void reprint_receipt(App& app, std::int64_t park_id);

}  // namespace pomi
