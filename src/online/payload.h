#pragma once
// The signed content of a master login ticket.
#include <optional>
#include <string>
#include <string_view>

namespace pomi {

struct Payload {
    std::string scope;
    std::string nonce;
    bool initial = false;  // the master password is still the initial one

    bool operator==(const Payload&) const = default;
};

// Reads the payload bytes: one JSON object (then only white space) with text
// members `scope` and `nonce` and an optional true/false `initial`; other
// members are ignored. Nothing when a member is missing, of another type, or
// occurs twice.
std::optional<Payload> read_payload(std::string_view bytes);

}  // namespace pomi
