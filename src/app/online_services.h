#pragma once
// The online services of the running program: master login, master password
// change, update check and installation, each bound to one configuration.
#include <filesystem>
#include <optional>
#include <string>

#include "app/app.h"
#include "core/src/result.h"
#include "online/online_config.h"

namespace pomi {

// Fills the four online services of `services` from `config`; `executable`
// is the program's path as read once at start, the file an update replaces.
void add_online_services(AppServices& services, const OnlineConfig& config,
                         std::optional<std::filesystem::path> executable);

// Changes the master password on the server with the App's service. Blocks
// the GUI thread for at most the master request limit (the password page
// waits for the answer). Success only on the server's 2xx answer; otherwise
// the Korean text to show.
Status change_master_password(App& app, const std::string& old_password, const std::string& new_password);

inline constexpr const char* kNoPasswordServiceText = "마스터 비밀번호를 바꿀 수 없어요";

}  // namespace pomi
