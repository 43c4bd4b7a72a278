/*
 * Binds the online functions to one configuration and to the executable's path as closures stored
 * in AppServices, and sets the order of an update hand-over. Each closure captures the
 * configuration by value. apply_update builds an UpdateHandOver, and hand_over_update runs its
 * steps in order: it holds the ending mark, then installs, and gives the mark up again only when
 * the install fails. change_master_password forwards the call to the stored service.
 */
#include "app/online_services.h"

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
    services.apply_update = [executable = std::move(executable)](const UpdateOffer& offer) -> Status {
        // Without its own path the program can neither replace itself nor say where its data lies.
        if (!executable) return refuse(kNoExecutablePathText);
        // The steps capture by reference; this holds because hand_over_update runs them all before
        // this lambda returns.
        const UpdateHandOver steps{
            .hold_mark = [&] { return platform::hold_ending_mark(data_folder_beside(executable)); },
            .install = [&](const UpdateOffer& o) { return apply_update(o, executable); },
            .drop_mark = platform::drop_ending_mark,
        };
        return hand_over_update(offer, steps);
    };
}

Status hand_over_update(const UpdateOffer& offer, const UpdateHandOver& steps) {
    // When the mark cannot be held, nothing is installed and the mark's error is returned with the
    // refusal text in front of it.
    if (Status marked = steps.hold_mark(); !marked)
        return fail(marked.error().wrapped(std::string(kNoEndingMarkText) + ": "));
    Status installed = steps.install(offer);
    if (!installed) steps.drop_mark();
    return installed;
}

Status change_master_password(App& app, const std::string& old_password, const std::string& new_password) {
    // Calling an empty std::function would throw, so a missing service is refused instead.
    if (!app.services.change_master_password) return refuse(kNoPasswordServiceText);
    return app.services.change_master_password(old_password, new_password);
}

}  // namespace pomi
