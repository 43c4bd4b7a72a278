#pragma once
// The closing screen's work, carried out at the end of a frame: closing a
// business day, the day summary, the parking list and the period summary on
// the receipt printer, and the day and period CSV files.
#include <string>
#include <string_view>

namespace pomi {

class App;

// Store::close_day with the hand-over; then a quiet backup, the lists read
// again, the message, and the day summary queued for the next frame. A
// failure shows the store's error and does nothing else.
void close_day(App& app, const std::string& date);

// The day summary of `date`: its per-store totals, the cars handed over and
// corrected, the cars still parked, and its latest closing.
void print_day_summary(App& app, const std::string& date);
// The cars that left on `date`, by exit time.
void print_park_list(App& app, const std::string& date);
// The week or month of the closing screen: per store and per day.
void print_period_summary(App& app);

// The day file ("day") or the period file (any other tag but "search") of the
// closing screen's period, with its message. False for "search", which is
// the search screen's.
bool export_closing_csv(App& app, std::string_view tag);

// Before drawing: whether the open closing confirmation's date was closed before.
void load_close_day_status(App& app);

}  // namespace pomi
