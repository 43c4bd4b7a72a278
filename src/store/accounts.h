#pragma once
// Administrator accounts as listed; salts and hashes never leave the store.
#include <string>

namespace pomi {

struct AdminAccount {
    std::string name;
    bool must_change = false;  // still on the initial password

    bool operator==(const AdminAccount&) const = default;
};

}  // namespace pomi
