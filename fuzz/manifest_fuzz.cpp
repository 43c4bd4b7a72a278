// Fuzzes the update-list reader: an accepted list never carries a version that
// could leave the update folder, reads back the same after being written out
// again, and its version compares without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "online/manifest.h"
#include "online/version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pomi::ManifestRead read = pomi::read_manifest(text);
    if (!read.manifest) {
        if (read.error.empty()) std::abort();
        return 0;
    }
    const pomi::Manifest& m = *read.manifest;
    if (m.version.find("..") != std::string::npos) std::abort();
    for (unsigned char c : m.version)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) std::abort();
    const std::string again = nlohmann::json{{"version", m.version}, {"file", m.file}, {"sha256", m.sha256},
                                             {"sig", m.sig}, {"notes", m.notes}}
                                  .dump();
    if (pomi::read_manifest(again).manifest != m) std::abort();
    if (pomi::version_is_newer(m.version, m.version)) std::abort();
    return 0;
}
