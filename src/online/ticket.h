#pragma once
// Checking the signed ticket that the server gives for a master login.
#include <string_view>

#include "online/online_config.h"
#include "online/online_types.h"

namespace pomi {

// Checks, in this order, and answers with the first failure's text: the form
// "<Base64 payload>.<Base64 signature>" (split at the first "."), the
// signature's length, the key, the Ed25519 signature over exactly the payload
// bytes, the payload, and that it is the master's ticket for `nonce`. Success
// carries the payload's `initial`.
LoginResult verify_master_ticket(std::string_view ticket, std::string_view nonce, const Ed25519Key& key);

inline constexpr const char* kTicketFormText = "표 형식 오류";
inline constexpr const char* kTicketSignatureLengthText = "표 서명 길이 오류";
inline constexpr const char* kTicketSignatureText = "서버 서명이 맞지 않아요";
inline constexpr const char* kTicketContentText = "표 내용 오류";
inline constexpr const char* kTicketNotThisLoginText = "표가 이번 로그인 것이 아니에요";

}  // namespace pomi
