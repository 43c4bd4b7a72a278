/*
 * Sends a master password change through post_to_master and maps the answer to a Status; guarded
 * also gets a lambda that turns a text into a refusal.
 */
#include "online/master_password.h"

#include "online/guarded.h"
#include "online/master_request.h"

namespace pomi {

std::string password_request_body(std::string_view old_password, std::string_view new_password) {
    // Members are written "new" before "old", the reverse of the parameter order.
    return two_member_json("new", new_password, "old", old_password);
}

Status change_master_password(const OnlineConfig& config, const std::string& old_password,
                              const std::string& new_password) {
    return guarded(
        [&]() -> Status {
            const HttpOutcome answer =
                post_to_master(config, MASTER_PASSWORD_PATH, password_request_body(old_password, new_password));
            // Unlike the login, a 1xx or 3xx answer here counts as refused.
            if (answer.answered && answer.status >= 200 && answer.status < 300) return ok();
            return refuse(server_error_message(answer));
        },
        [](std::string text) -> Status { return refuse(std::move(text)); });
}

}  // namespace pomi
