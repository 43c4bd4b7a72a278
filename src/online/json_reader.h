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

// Nesting deeper than this (arrays and objects inside each other) is refused
// before the text is read: every server text the program reads is flat.
inline constexpr int kJsonDepthLimit = 32;

// Reads one JSON value; a text nested deeper than `kJsonDepthLimit` is
// discarded with a description of that.
JsonRead read_json(std::string_view text);

}  // namespace pomi
