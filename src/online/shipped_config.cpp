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

constexpr std::string_view kTicketKeyHex = POMI_TICKET_PUBLIC_KEY;
constexpr std::string_view kUpdateKeyHex = POMI_UPDATE_PUBLIC_KEY;
static_assert(kTicketKeyHex.size() == 64 && kUpdateKeyHex.size() == 64, "keys are 64 hex digits");

}  // namespace

OnlineConfig shipped_online_config() {
    OnlineConfig config;
    config.origin = POMI_SERVER_ORIGIN;
    config.ticket_key = ed25519_key_from_hex(kTicketKeyHex).value_or(Ed25519Key{});
    config.update_key = ed25519_key_from_hex(kUpdateKeyHex).value_or(Ed25519Key{});
    config.product_id = POMI_PRODUCT_ID;
    return config;
}

}  // namespace pomi
