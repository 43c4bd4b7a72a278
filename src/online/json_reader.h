#pragma once
// Reading a JSON text from the server without exceptions.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pomi {

struct JsonRead {
    // The value; discarded when the text is not one JSON value followed by
    // nothing but white space.
    nlohmann::json value;
    // The reader's description of the fault when the value is discarded.
    std::string error;
    // Names that occur more than once among the members of the outermost object.
    std::vector<std::string> repeated_members;

    bool ok() const { return !value.is_discarded(); }
    bool repeats(std::string_view name) const;
};

JsonRead read_json(std::string_view text);

}  // namespace pomi
