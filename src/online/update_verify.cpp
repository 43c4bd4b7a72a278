/*
 * Builds the text the update key signs and checks a downloaded digest against the list in the
 * header's order. verify_update_file hashes bytes in memory and hands them to
 * verify_update_digest, the same path the streamed download takes, so both share one order of
 * checks and one set of texts.
 */
#include "online/update_verify.h"

#include "core/src/text.h"
#include "online/signature.h"

namespace pomi {
namespace {

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::string signed_update_message(std::string_view product_id, const Manifest& manifest) {
    std::string message(product_id);
    message += '\n';
    message += manifest.version;
    message += '\n';
    message += ascii_lower(manifest.sha256);
    return message;
}

Status verify_update_file(std::string_view bytes, const Manifest& manifest, const Ed25519Key& key,
                          std::string_view product_id) {
    return verify_update_digest(sha256_hex(bytes), manifest, key, product_id);
}

Status verify_update_digest(std::string_view sha256, const Manifest& manifest, const Ed25519Key& key,
                            std::string_view product_id) {
    // Only the list's value is lowered; the given digest must already be lower case, as finish_hex
    // makes it, so list "AB12…" matches "ab12…".
    if (ascii_lower(manifest.sha256) != sha256) return refuse(kDigestMismatchText);
    if (!ed25519_key_usable(key)) return refuse(kPublicKeyText);
    const std::optional<std::string> signature = decode_base64_strict(trim(manifest.sig));
    if (!signature) return refuse(kSignatureFormText);
    if (signature->size() != 64) return refuse(kSignatureLengthText);
    if (!ed25519_verifies(*signature, signed_update_message(product_id, manifest), key))
        return refuse(signature_mismatch_message);
    return ok();
}

}  // namespace pomi
