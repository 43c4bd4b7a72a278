#include "online/online_config.h"

namespace pomi {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Ed25519Key> ed25519_key_from_hex(std::string_view hex) {
    Ed25519Key key{};
    // Exactly 64 digits for the 32 bytes; 63 or 65 gives nothing.
    if (hex.size() != 2 * key.size()) return std::nullopt;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int high = hex_value(hex[2 * i]);
        const int low = hex_value(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // Example: "a7" gives 10 * 16 + 7 = 167.
        key[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return key;
}

bool origin_is_https(std::string_view origin) {
    constexpr std::string_view scheme = "https://";
    return origin.size() > scheme.size() && origin.starts_with(scheme);
}

}  // namespace pomi
