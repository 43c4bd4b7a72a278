#pragma once
// What the day-closing confirmation shows besides the cached lists: whether
// its date was closed before, read before drawing whenever the date or the
// data changed.
#include <string>

#include "app/app.h"

namespace pomi {

struct ClosingState {
    std::string confirm_key;  // "{date}|{data generation}" of the reading below
    bool confirm_closed_before = false;
};

inline ClosingState& closing_state(App& app) { return app.feature<ClosingState>(); }
inline const ClosingState& closing_state(const App& app) { return app.feature<ClosingState>(); }

}  // namespace pomi
