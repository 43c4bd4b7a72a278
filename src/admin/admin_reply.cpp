/*
 * Builds the AdminReply values that handlers return: a toast flagged as error or information, and,
 * for store changes, a reply that also asks the shell to reload its cached lists.
 */
#include "admin/admin_reply.h"

#include <utility>

namespace pomi {

AdminReply info_reply(std::string text) { return AdminReply{.toast = AdminToast{std::move(text), false}}; }

AdminReply error_reply(std::string text) { return AdminReply{.toast = AdminToast{std::move(text), true}}; }

AdminReply status_reply(const Status& status, std::string done) {
    if (!status) return error_reply(status.error().text());
    return done.empty() ? AdminReply{} : info_reply(std::move(done));
}

AdminReply change_reply(const Status& status, std::string done) {
    AdminReply reply = status_reply(status, std::move(done));
    // A failed change leaves refresh_lists false, so a refused change never reloads the lists.
    reply.refresh_lists = status.has_value();
    return reply;
}

}  // namespace pomi
