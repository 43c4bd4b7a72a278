/*
 * Hands each state type its slot index from one process-wide atomic counter.
 */
#include "app/feature_slots.h"

#include <atomic>

namespace pomi {

std::size_t FeatureSlots::next_slot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace pomi
