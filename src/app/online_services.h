#pragma once
// The online services of the running program: master login, master password
// change, update check and installation, each bound to one configuration.
#include <filesystem>
#include <functional>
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

// The steps of handing the booth over to an installed update, each its own
// so that their order can be followed.
struct UpdateHandOver {
    // Holds this copy's ending mark (platform::hold_ending_mark).
    std::function<Status()> hold_mark;
    // Installs the offer and starts the new copy (apply_update).
    std::function<Status(const UpdateOffer&)> install;
    // Gives the ending mark up again.
    std::function<void()> drop_mark;
};

// Hands over to the new copy: the ending mark is held before the new copy
// starts and stays held until this process ends, so that the new copy waits
// for this one however long its ending takes. A mark that cannot be held
// installs nothing (the new copy could not tell an ending copy from one that
// runs on): this copy keeps running and the error says why. An install that
// fails gives the mark up again.
Status hand_over_update(const UpdateOffer& offer, const UpdateHandOver& steps);

// The refusal of an update whose ending mark cannot be held; the mark's error follows.
inline constexpr const char* kNoEndingMarkText = "업데이트를 하지 않았어요(지금 판을 계속 써요)";

// Changes the master password on the server with the App's service. Blocks
// the GUI thread for at most the master request limit (the password page
// waits for the answer). Success only on the server's 2xx answer; otherwise
// the Korean text to show.
Status change_master_password(App& app, const std::string& old_password, const std::string& new_password);

inline constexpr const char* kNoPasswordServiceText = "마스터 비밀번호를 바꿀 수 없어요";

}  // namespace pomi
