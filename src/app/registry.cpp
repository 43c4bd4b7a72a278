/*
 * Finds script commands and wait states by name; std::less<> lets a string_view search the maps,
 * and an unknown name gives nullptr.
 */
#include "app/registry.h"

namespace pomi {

const Registry::ScriptFn* Registry::script_runner(std::string_view name) const {
    const auto found = scripts_.find(name);
    return found == scripts_.end() ? nullptr : &found->second;
}

const Registry::StateFn* Registry::script_state_test(std::string_view name) const {
    const auto found = states_.find(name);
    return found == states_.end() ? nullptr : &found->second;
}

}  // namespace pomi
