// The online configuration fixed at build time (see the POMI_SERVER_ORIGIN,
// POMI_PRODUCT_ID, POMI_TICKET_PUBLIC_KEY and POMI_UPDATE_PUBLIC_KEY cache
// variables). Nothing at run time changes it.
#include <string_view>

#include "online/online_config.h"

#if !defined(POMI_SERVER_ORIGIN) || !defined(POMI_PRODUCT_ID) || !defined(POMI_TICKET_PUBLIC_KEY) || \
    !defined(POMI_UPDATE_PUBLIC_KEY)
#error "the online constants come from the build configuration"
#endif

namespace pomi {
namespace {

constexpr int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 64 hexadecimal digits to 32 bytes; the build checks the form.
constexpr Ed25519Key key_from_hex(std::string_view hex) {
    Ed25519Key key{};
    for (std::size_t i = 0; i < key.size() && 2 * i + 1 < hex.size(); ++i)
        key[i] = static_cast<unsigned char>(hex_value(hex[2 * i]) * 16 + hex_value(hex[2 * i + 1]));
    return key;
}

constexpr std::string_view kTicketKeyHex = POMI_TICKET_PUBLIC_KEY;
constexpr std::string_view kUpdateKeyHex = POMI_UPDATE_PUBLIC_KEY;
static_assert(kTicketKeyHex.size() == 64 && kUpdateKeyHex.size() == 64, "keys are 64 hex digits");

}  // namespace

OnlineConfig shipped_online_config() {
    OnlineConfig config;
    config.origin = POMI_SERVER_ORIGIN;
    config.ticket_key = key_from_hex(kTicketKeyHex);
    config.update_key = key_from_hex(kUpdateKeyHex);
    config.product_id = POMI_PRODUCT_ID;
    return config;
}

}  // namespace pomi
