#include "app/update_action.h"

#include <optional>

#include "online/app_version.h"
#include "store/audit.h"

namespace pomi {

void apply_waiting_update(App& app) {
    if (!app.update_state.update_offer) return;
    if (app.ui.dialog) {
        app.show_error(kCloseDialogFirstText);
        return;
    }
    // The copy must exist before anything is replaced: without one the
    // update waits until a backup can be made.
    if (Result<std::string> backup = app.store.backup_now(true); !backup) {
        app.show_error("백업을 못 해서 업데이트를 미뤘어요: " + backup.error().text());
        return;
    }
    const UpdateOffer offer = *app.update_state.update_offer;
    const Status installed =
        app.services.apply_update ? app.services.apply_update(offer) : Status(refuse(kNoInstallServiceText));
    if (!installed) {
        app.show_error(installed.error().text());
        return;
    }
    app.store.audit(kWhoAuto, "업데이트", std::nullopt, APP_VERSION, offer.version, "");
    // Installed once: a second request in the same batch finds nothing waiting.
    app.update_state.update_offer.reset();
    app.ui.close_requested = true;
}

}  // namespace pomi
