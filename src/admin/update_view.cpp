/*
 * Builds the update page's texts from the version, the status and any waiting offer, and turns its
 * button into a reply that asks the shell to start a check once the session is accepted.
 */
#include "admin/update_view.h"

namespace pomi {

UpdateView update_view(std::string_view app_version, std::string_view status,
                       const std::optional<UpdateOffer>& waiting) {
    UpdateView view{"지금 판 " + std::string(app_version), "상태: " + std::string(status), {}, {}};
    if (waiting) {
        view.offer_line = "새 판 " + waiting->version + " 받아 둠";
        if (!waiting->notes.empty()) view.offer_notes = waiting->notes;
    }
    return view;
}

AdminReply check_update_now(const AdminSession& session) {
    if (auto refused = admin_refusal(session)) return *refused;
    AdminReply reply;
    reply.start_update_check = true;
    return reply;
}

}  // namespace pomi
