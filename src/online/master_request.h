#pragma once
// Requests to the master endpoints of the server and their failure texts.
#include <string>
#include <string_view>

#include "online/https_client.h"
#include "online/online_config.h"

namespace pomi {

inline constexpr std::string_view MASTER_LOGIN_PATH = "/api/master/login";
inline constexpr std::string_view MASTER_PASSWORD_PATH = "/api/master/password";

inline constexpr const char* kNoConnectionText = "서버에 연결이 안 돼요 — 마스터는 인터넷이 될 때만 들어가요";
inline constexpr const char* kRefusedText = "서버가 거절했어요";

// A JSON object of two text members in this order, on one line without
// spaces; non-ASCII text stays UTF-8 and invalid UTF-8 becomes U+FFFD.
std::string two_member_json(std::string_view first_name, std::string_view first, std::string_view second_name,
                            std::string_view second);

// POSTs `json` to `path` of the server with a new client and the master
// request limits. An origin that is not https is never contacted: that
// request gives no answer.
HttpOutcome post_to_master(const OnlineConfig& config, std::string_view path, const std::string& json);

// The text for a request that failed: no answer gives the no-connection text;
// an answer gives the `error` text of its JSON object body, else the refusal text.
std::string server_error_message(const HttpOutcome& failed);

}  // namespace pomi
