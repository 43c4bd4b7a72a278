#pragma once
// Strict decoding and checking of signed texts: standard Base64, Ed25519, SHA-256.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "online/online_config.h"

namespace pomi {

// Decodes standard padded Base64 ("A"-"Z", "a"-"z", "0"-"9", "+", "/", "="):
// the padding must be exactly the canonical one, unused low bits zero, and no
// other character (white space included) may occur. Nothing when it is not so.
std::optional<std::string> decode_base64_strict(std::string_view text);

// Whether the key is a usable Ed25519 public key (a canonical point of the
// main subgroup).
bool ed25519_key_usable(const Ed25519Key& key);

// Whether `signature` (64 bytes) is a valid Ed25519 signature of exactly
// `message` under `key`; non-canonical signatures never pass.
bool ed25519_verifies(std::string_view signature, std::string_view message, const Ed25519Key& key);

// The text for a built-in key that is not usable.
inline constexpr const char* kPublicKeyText = "공개키 오류";

// The SHA-256 of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

// A SHA-256 fed piece by piece, for files too large to hold at once.
class Sha256Stream {
public:
    Sha256Stream();
    void add(std::string_view bytes);
    // The digest as 64 lower-case hexadecimal digits; ends the computation.
    std::string finish_hex();

private:
    alignas(16) unsigned char state_[128];  // crypto_hash_sha256_state
};

// The size and SHA-256 (lower-case hexadecimal) of a file's contents as read now.
struct FileDigest {
    std::uintmax_t size = 0;
    std::string sha256;
};
// Nothing when the file cannot be read to its end.
std::optional<FileDigest> digest_of_file(const std::filesystem::path& path);

}  // namespace pomi
