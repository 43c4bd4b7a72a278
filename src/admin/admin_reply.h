#pragma once
// What an administration handler asks of the shell after it has done its
// work: a toast, a reload of the cached lists, a job for a background thread.
// Handlers change their state and the store themselves; the shell carries
// out the rest in the order of the fields.
#include <optional>
#include <string>

#include "core/src/result.h"
#include "app/worker.h"

namespace pomi {

struct AdminToast {
    std::string text;
    bool error = false;

    bool operator==(const AdminToast&) const = default;
};

struct AdminReply {
    std::optional<AdminToast> toast;
    bool refresh_lists = false;                     // records or configuration changed
    std::optional<std::string> start_master_login;  // the password for a new master-login thread
    bool request_backup = false;                    // a time-stamped backup, reported when done
    std::optional<PrintJob> print;                  // a job for the worker
    bool start_update_check = false;

    bool operator==(const AdminReply&) const = default;
};

AdminReply info_reply(std::string text);
AdminReply error_reply(std::string text);
// The error of a failed status; on success the information toast `done`, or
// nothing when it is empty.
AdminReply status_reply(const Status& status, std::string done = {});
// status_reply of a change the desk's cached lists must follow: on success
// they are reloaded.
AdminReply change_reply(const Status& status, std::string done = {});

}  // namespace pomi
