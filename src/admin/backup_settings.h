#pragma once
// The records-and-backup page: retention and the second backup folder, and a
// backup on demand. The retention text is shared with the master's purge page.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "admin/admin_reply.h"
#include "admin/admin_session.h"
#include "core/src/result.h"

namespace pomi {

class Store;

inline constexpr std::int64_t kKeepDaysLeast = 30;
inline constexpr std::int64_t kKeepDaysMost = 36500;

struct BackupForm {
    std::string keep_days;    // as typed; filled from `keep_days` at login
    std::string backup_dir2;  // as typed; filled from `backup_dir2` at login

    bool operator==(const BackupForm&) const = default;
};

// The retention as typed: trimmed, an optional sign and digits only, from 30
// to 36500 days; else the error text.
Result<std::int64_t> keep_days_from_text(std::string_view typed);

// "기본 백업: {data folder}{separator}backup (하루 한 번 + 마감 때, 최근 30개)", the
// path written with the platform's own separator.
std::string default_backup_line(const std::filesystem::path& data_dir);

// "저장": both settings and their audit row together, or nothing.
AdminReply save_backup_settings(const AdminSession& session, const BackupForm& form, Store& store);
// "지금 백업": a time-stamped backup for the worker, into the folders as saved.
AdminReply backup_on_demand(const AdminSession& session);

}  // namespace pomi
