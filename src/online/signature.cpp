/*
 * Wraps libsodium for the online checks: strict Base64 decoding, Ed25519 key and signature checks,
 * and SHA-256 over a string, a stream of pieces or a file. Each entry point first calls
 * ready_sodium, whose function-local static runs sodium_init once per process. Sha256Stream keeps
 * libsodium's hash state in its own aligned byte buffer, and sha256_hex and digest_of_file both
 * feed bytes through add and end with finish_hex.
 */
#include "online/signature.h"

#include <sodium.h>

#include <fstream>
#include <vector>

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
    // Room for the decoded bytes: every 4 Base64 characters give at most 3 bytes, plus 3 spare, so
    // 8 characters reserve 9 bytes.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    // No characters to ignore and no end pointer: the whole text must be Base64.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    // Shrinks to the bytes actually written: "QQ==" reserves 6 bytes but decodes to 1.
    out.resize(length);
    return out;
}

bool ed25519_key_usable(const Ed25519Key& key) {
    ready_sodium();
    return crypto_core_ed25519_is_valid_point(key.data()) == 1;
}

bool ed25519_verifies(std::string_view signature, std::string_view message, const Ed25519Key& key) {
    ready_sodium();
    // A signature of the wrong length is turned down here, because crypto_sign_verify_detached
    // reads exactly crypto_sign_BYTES (64) bytes from the pointer.
    if (signature.size() != crypto_sign_BYTES) return false;
    return crypto_sign_verify_detached(bytes_of(signature), bytes_of(message), message.size(), key.data()) == 0;
}

std::string sha256_hex(std::string_view bytes) {
    Sha256Stream digest;
    digest.add(bytes);
    return digest.finish_hex();
}

// The header holds the state as a raw 128-byte, 16-aligned buffer; this stops the build if
// libsodium's state would not fit it.
static_assert(sizeof(crypto_hash_sha256_state) <= 128 && alignof(crypto_hash_sha256_state) <= 16);

Sha256Stream::Sha256Stream() {
    ready_sodium();
    crypto_hash_sha256_init(reinterpret_cast<crypto_hash_sha256_state*>(state_));
}

void Sha256Stream::add(std::string_view bytes) {
    crypto_hash_sha256_update(reinterpret_cast<crypto_hash_sha256_state*>(state_), bytes_of(bytes), bytes.size());
}

std::string Sha256Stream::finish_hex() {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(reinterpret_cast<crypto_hash_sha256_state*>(state_), digest);
    // One byte more than the 64 digits, for the terminating NUL that sodium_bin2hex writes and the
    // returned string leaves out.
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex, 2 * crypto_hash_sha256_BYTES);
}

std::optional<FileDigest> digest_of_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Sha256Stream digest;
    FileDigest read;
    std::vector<char> chunk(1 << 16);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read that reaches the end sets eof and fail but still reports its partial
        // count, so the tail is hashed before the loop stops; an empty file gives one read of 0
        // bytes and the digest of no bytes.
        const auto got = static_cast<std::size_t>(in.gcount());
        digest.add(std::string_view(chunk.data(), got));
        read.size += got;
    }
    // A loop ended by a read error rather than the end of the file gives nothing instead of a
    // digest of part of the file.
    if (!in.eof()) return std::nullopt;
    read.sha256 = digest.finish_hex();
    return read;
}

}  // namespace pomi
