// Fuzzes the master ticket reader. The first byte chooses the mode: even, the
// rest is the ticket as the server sent it; odd, the rest is a payload that is
// signed here first, so that the checks behind the signature are reached too.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/payload.h"
#include "online/signature.h"
#include "online/ticket.h"

namespace {

constexpr std::string_view kNonce = "0123456789abcdef0123456789abcdef";

struct Keys {
    pomi::Ed25519Key public_key{};
    unsigned char secret[crypto_sign_SECRETKEYBYTES] = {};
    Keys() {
        if (sodium_init() < 0) std::abort();
        unsigned char seed[crypto_sign_SEEDBYTES] = {7};
        crypto_sign_seed_keypair(public_key.data(), secret, seed);
    }
};

std::string base64(std::string_view bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();
    return out;
}

bool known_failure(const std::string& text) {
    for (const char* known : {pomi::kTicketFormText, pomi::kTicketSignatureLengthText, pomi::kPublicKeyText,
                              pomi::kTicketSignatureText, pomi::kTicketContentText, pomi::kTicketNotThisLoginText})
        if (text == known) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Keys keys;
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string ticket(rest);
    if (data[0] & 1) {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(rest.data()), rest.size(),
                             keys.secret);
        ticket = base64(rest) + "." + base64(std::string_view(reinterpret_cast<char*>(signature), sizeof signature));
    }
    const pomi::LoginResult result = pomi::verify_master_ticket(ticket, kNonce, keys.public_key);
    if (result.ok) {
        // Only a payload of the master for this nonce opens.
        const std::optional<std::string> payload = pomi::decode_base64_strict(ticket.substr(0, ticket.find('.')));
        const std::optional<pomi::Payload> read = payload ? pomi::read_payload(*payload) : std::nullopt;
        if (!result.error.empty() || !read || read->scope != "master" || read->nonce != kNonce ||
            read->initial != result.initial)
            std::abort();
    } else if (!known_failure(result.error)) {
        std::abort();
    }
    return 0;
}
