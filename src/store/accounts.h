#pragma once
// Administrator accounts as listed; salts and hashes never leave the store.
#include <string>
#include <string_view>

namespace pomi {

struct AdminAccount {
    std::string name;
    bool must_change = false;  // still on the initial password

    bool operator==(const AdminAccount&) const = default;
};

// The reserved id of the master account: "master" in any ASCII letter case,
// exactly six bytes (no blanks; callers trim first).
bool is_master_name(std::string_view name);

}  // namespace pomi
