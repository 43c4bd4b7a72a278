/*
 * Checks and saves the settings of the records-and-backup page and asks for a backup on demand.
 * Each step sits behind admin_refusal, so a locked or must_change session changes nothing.
 */
#include "admin/backup_settings.h"

#include "core/src/text.h"
#include "platform/utf8_path.h"
#include "store/store.h"

namespace pomi {

Result<std::int64_t> keep_days_from_text(std::string_view typed) {
    const std::optional<std::int64_t> days = parse_int64_strict(trim(typed));
    // Non-numbers and values below 30 share one message. For example, " 45 " trims to 45 and
    // passes, while "29" is refused.
    if (!days || *days < kKeepDaysLeast) return refuse("보관은 30일 이상 숫자로");
    if (*days > kKeepDaysMost) return refuse("보관은 36500일(100년)까지예요");
    return *days;
}

std::string default_backup_line(const std::filesystem::path& data_dir) {
    std::filesystem::path folder = data_dir / "backup";
    folder.make_preferred();
    return "기본 백업: " + platform::path_text(folder) + " (하루 한 번 + 마감 때, 최근 30개)";
}

AdminReply save_backup_settings(const AdminSession& session, const BackupForm& form, Store& store) {
    if (auto refused = admin_refusal(session)) return *refused;
    const Result<std::int64_t> days = keep_days_from_text(form.keep_days);
    if (!days) return error_reply(days.error().text());
    const std::string dir2 = trim(form.backup_dir2);
    const std::string keep = std::to_string(*days);
    // The days are saved as the parsed number, so "+90" is stored as "90". The second folder is
    // stored trimmed, and an empty folder is stored too.
    return status_reply(store.save_settings({{"keep_days", keep}, {"backup_dir2", dir2}}, kWhoAdmin,
                                            "보관 " + keep + "일 · 둘째 백업 " + dir2),
                        "저장했어요");
}

AdminReply backup_on_demand(const AdminSession& session) {
    if (auto refused = admin_refusal(session)) return *refused;
    AdminReply reply = info_reply("백업하는 중…");
    reply.request_backup = true;
    return reply;
}

}  // namespace pomi
