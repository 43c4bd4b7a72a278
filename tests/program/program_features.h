#pragma once
// Every feature, registered as the program registers them at start.
#include "admin/register_admin.h"
#include "app/registry.h"
#include "desk/register_desk.h"
#include "records/register_records.h"

namespace pomi::testing {

inline void register_program_features(Registry& registry) {
    register_desk(registry);
    register_records(registry);
    register_admin(registry);
}

}  // namespace pomi::testing
