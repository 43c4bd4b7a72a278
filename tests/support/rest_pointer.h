#pragma once
// A person aims before pressing: the pointer rests on its target until what
// lies there has settled (ui/settled_controls.h). With the tests' fixed
// clock, the clock moves on by that much; nothing moves when the target
// stood still. A test of the settling itself presses without resting.
#include <imgui.h>

#include "core/src/clock.h"
#include "ui/settled_controls.h"

namespace pomi::testing {

inline void rest_pointer_on(ImVec2 pos) {
    if (const std::int64_t wait = unsettled_millis_at(pos); wait > 0) clock::advance(wait);
}

}  // namespace pomi::testing
