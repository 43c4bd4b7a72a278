/*
 * Checks a master-login ticket in the order the header gives, returning the first failure's text.
 * The payload is parsed only after its signature verifies over the exact decoded bytes, and the
 * nonce ties the ticket to this login.
 */
#include "online/ticket.h"

#include "online/payload.h"
#include "online/signature.h"

namespace pomi {

LoginResult verify_master_ticket(std::string_view ticket, std::string_view nonce, const Ed25519Key& key) {
    const std::size_t dot = ticket.find('.');
    if (dot == std::string_view::npos) return LoginResult::failure(kTicketFormText);
    const std::optional<std::string> payload_bytes = decode_base64_strict(ticket.substr(0, dot));
    if (!payload_bytes) return LoginResult::failure(kTicketFormText);
    const std::optional<std::string> signature = decode_base64_strict(ticket.substr(dot + 1));
    if (!signature) return LoginResult::failure(kTicketFormText);
    // decode_base64_strict accepts any length, so a signature that is not 64 bytes gets its own
    // text before the key is even checked.
    if (signature->size() != 64) return LoginResult::failure(kTicketSignatureLengthText);
    if (!ed25519_key_usable(key)) return LoginResult::failure(kPublicKeyText);
    if (!ed25519_verifies(*signature, *payload_bytes, key)) return LoginResult::failure(kTicketSignatureText);
    const std::optional<Payload> payload = read_payload(*payload_bytes);
    if (!payload) return LoginResult::failure(kTicketContentText);
    if (payload->scope != "master" || payload->nonce != nonce) return LoginResult::failure(kTicketNotThisLoginText);
    return LoginResult::success(payload->initial);
}

}  // namespace pomi
