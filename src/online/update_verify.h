#pragma once
// Accepting a downloaded update only when the signed list vouches for it.
#include <string>
#include <string_view>

#include "core/src/result.h"
#include "online/manifest.h"
#include "online/online_config.h"

namespace pomi {

// The signed message: the product id, a line feed, the list's version as
// written, a line feed, and the list's sha256 with its letters in lower case.
std::string signed_update_message(std::string_view product_id, const Manifest& manifest);

// Checks in this order: the SHA-256 of `bytes` against the list's `sha256`
// (letter case aside), the key, the list's `sig` (Base64 after trimming blanks
// at both ends, 64 bytes) and the Ed25519 signature of the signed message.
// Fails with the first check's text.
Status verify_update_file(std::string_view bytes, const Manifest& manifest, const Ed25519Key& key,
                          std::string_view product_id);
// The same checks for a file hashed as it arrived: `sha256` is its digest in
// lower-case hexadecimal digits.
Status verify_update_digest(std::string_view sha256, const Manifest& manifest, const Ed25519Key& key,
                            std::string_view product_id);

inline constexpr const char* kDigestMismatchText = "받은 파일이 목록과 달라요(SHA-256)";
inline constexpr const char* kSignatureFormText = "서명 형식 오류";
inline constexpr const char* kSignatureLengthText = "서명 길이 오류";
inline constexpr const char* signature_mismatch_message = "서명이 맞지 않아요 — 설치 안 함";

}  // namespace pomi
