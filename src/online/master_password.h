#pragma once
// Changing the master password on the server.
#include <string>
#include <string_view>

#include "core/src/result.h"
#include "online/online_config.h"

namespace pomi {

// The request body: {"new":…,"old":…} on one line.
std::string password_request_body(std::string_view old_password, std::string_view new_password);

// Sends the current and the new password as typed. Only a 2xx answer counts as
// changed; anything else gives the server's `error` text or a Korean failure
// text. Blocks for at most the master request limit; never throws.
Status change_master_password(const OnlineConfig& config, const std::string& old_password,
                              const std::string& new_password);

}  // namespace pomi
