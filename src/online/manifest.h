#pragma once
// The update list that the server publishes.
#include <optional>
#include <string>
#include <string_view>

namespace pomi {

struct Manifest {
    std::string version;  // dotted numbers, exactly as written
    std::string file;     // absolute URL, or a path relative to the list's folder
    std::string sha256;   // hexadecimal digits, either letter case
    std::string sig;      // Base64 Ed25519 signature of the update message
    std::string notes;    // empty when absent

    bool operator==(const Manifest&) const = default;
};

// A read list, or the description of why it cannot be used.
struct ManifestRead {
    std::optional<Manifest> manifest;
    std::string error;
};

// Reads the list: one JSON object (then only white space) whose members
// `version`, `file`, `sha256`, `sig` (required) and `notes` (optional) are
// texts occurring once; other members are ignored. A `version` that could
// leave the update folder as part of a file name (a "/" or "\", "..", or a
// control character) is refused too.
ManifestRead read_manifest(std::string_view text);

}  // namespace pomi
