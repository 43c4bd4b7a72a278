#pragma once
// The parking desk's own state: the keypad's number and hint, and which cars
// the home screen lists.
#include <cstdint>
#include <string>

#include "app/app.h"

namespace pomi {

inline constexpr const char* kKeypadHint = "끝 4자리 → 확인(Enter)";
inline constexpr const char* kKeypadHintShort = "4자리를 다 치고 확인을 누르세요";

struct KeypadState {
    std::string number;  // at most four characters
    std::string hint = kKeypadHint;
};

struct DeskState {
    KeypadState keypad;
    std::int64_t home_filter = 0;  // 0 all cars, a store id, -1 cars of earlier days
};

inline DeskState& desk_state(App& app) { return app.feature<DeskState>(); }
inline const DeskState& desk_state(const App& app) { return app.feature<DeskState>(); }

}  // namespace pomi
