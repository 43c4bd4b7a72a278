/*
 * Gives the park id held by whichever correction is stored.
 */
#include "app/action.h"

namespace pomi {

std::int64_t ReasonKind::park_id() const {
    return std::visit([](const auto& kind) { return kind.park_id; }, value);
}

}  // namespace pomi
