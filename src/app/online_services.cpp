#include "app/online_services.h"

#include <cstdio>
#include <utility>

#include "app/startup.h"
#include "online/master_login.h"
#include "online/master_password.h"
#include "online/update_check.h"
#include "online/update_install.h"
#include "platform/instance_lock.h"

namespace pomi {

void add_online_services(AppServices& services, const OnlineConfig& config,
                         std::optional<std::filesystem::path> executable) {
    // Each thread gets its own copy of the configuration with the call.
    services.master_login = [config](const std::string& password) { return master_login(config, password); };
    services.check_for_update = [config](const std::filesystem::path& data_dir) {
        return check_for_update(config, data_dir);
    };
    services.change_master_password = [config](const std::string& old_password, const std::string& new_password) {
        return change_master_password(config, old_password, new_password);
    };
    services.apply_update = [executable = std::move(executable)](const UpdateOffer& offer) {
        // Marked before the new copy starts: while this copy ends, the new one
        // waits for the lock however long that takes. Without the mark it
        // still waits its 20 seconds.
        if (Status marked = platform::hold_ending_mark(data_folder_beside(executable)); !marked)
            std::fprintf(stderr, "%s\n", marked.error().text().c_str());
        Status installed = apply_update(offer, executable);
        if (!installed) platform::drop_ending_mark();
        return installed;
    };
}

Status change_master_password(App& app, const std::string& old_password, const std::string& new_password) {
    if (!app.services.change_master_password) return refuse(kNoPasswordServiceText);
    return app.services.change_master_password(old_password, new_password);
}

}  // namespace pomi
