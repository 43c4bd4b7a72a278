#pragma once
// The master login against the server's signed ticket.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/src/result.h"
#include "online/online_config.h"
#include "online/online_types.h"
#include "platform/random_bytes.h"

namespace pomi {

// Fills a buffer with random bytes, or fails with the system's text.
using RandomFill = std::function<Status(std::span<unsigned char>)>;

// A fresh login nonce: 32 lower-case hexadecimal digits from a SHA-256 of the
// time, the process and thread ids and 16 random bytes. Fails when no random
// bytes can be had.
Result<std::string> make_login_nonce(const RandomFill& random = platform::random_bytes);

// The login request body: {"nonce":…,"pw":…} on one line.
std::string login_request_body(std::string_view nonce, std::string_view password);

// Sends the password with a fresh nonce, verifies the ticket that comes back
// with the configured ticket key and answers success (with `initial`) or a
// Korean failure text. Blocks for at most the master request limit; never throws.
LoginResult master_login(const OnlineConfig& config, const std::string& password,
                         const RandomFill& random = platform::random_bytes);

inline constexpr const char* kLoginAnswerFormText = "서버 답 형식 오류";
inline constexpr const char* kLoginNoTicketText = "서버 답에 표가 없어요";

}  // namespace pomi
