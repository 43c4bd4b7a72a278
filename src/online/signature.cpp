#include "online/signature.h"

#include <sodium.h>

namespace pomi {
namespace {

// libsodium picks its implementations once; every call here may come first.
void ready_sodium() {
    static const bool ready = [] { return sodium_init() >= 0; }();
    (void)ready;
}

const unsigned char* bytes_of(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::optional<std::string> decode_base64_strict(std::string_view text) {
    ready_sodium();
    std::string out(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    // No characters to ignore and no end pointer: the whole text must be Base64.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

bool ed25519_key_usable(const Ed25519Key& key) {
    ready_sodium();
    return crypto_core_ed25519_is_valid_point(key.data()) == 1;
}

bool ed25519_verifies(std::string_view signature, std::string_view message, const Ed25519Key& key) {
    ready_sodium();
    if (signature.size() != crypto_sign_BYTES) return false;
    return crypto_sign_verify_detached(bytes_of(signature), bytes_of(message), message.size(), key.data()) == 0;
}

std::string sha256_hex(std::string_view bytes) {
    ready_sodium();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, bytes_of(bytes), bytes.size());
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex, 2 * crypto_hash_sha256_BYTES);
}

}  // namespace pomi
