/*
 * Implements the master's record-size page: the size line, saving the retention days with an
 * immediate purge, and deleting a date range or every record. Both deletions need the master
 * session and the confirmation word, then a backup that has just succeeded, before the store is
 * called. A successful deletion empties the word, which disarms the buttons, and asks for the
 * lists to be refreshed.
 */
#include "admin/record_purge.h"

#include <cstdio>

#include "admin/backup_settings.h"
#include "core/src/calendar.h"
#include "core/src/text.h"
#include "store/store.h"

namespace pomi {
namespace {

// The backup made just before a deletion; the error to show when none was written.
std::optional<AdminReply> backup_refusal(Store& store) {
    const Result<std::string> backup = store.backup_now(true);
    if (backup) return std::nullopt;
    return error_reply("백업을 못 해서 지우지 않았어요: " + backup.error().text());
}

// A deletion done: the word goes, the lists follow.
AdminReply deleted_reply(PurgeForm& form, std::string done) {
    form.word.clear();
    AdminReply reply = info_reply(std::move(done));
    reply.refresh_lists = true;
    return reply;
}

}  // namespace

bool purge_armed(const PurgeForm& form) { return trim(form.word) == kPurgeWord; }

std::string record_size_line(const DbStats& stats) {
    char megabytes[32];
    // 1048576 is 1024 × 1024, so the size is shown in mebibytes with one decimal; for example,
    // 5,767,168 bytes shows as 5.5MB.
    std::snprintf(megabytes, sizeof megabytes, "%.1f", static_cast<double>(stats.file_bytes) / 1048576.0);
    return std::string("파일 ") + megabytes + "MB · 입출차 " + std::to_string(stats.parks) + "건 · 정정 기록 " +
           std::to_string(stats.audit_rows) + "건 · 가장 오래된 기록 " +
           (stats.oldest_biz.empty() ? "-" : stats.oldest_biz);
}

AdminReply save_retention(const AdminSession& session, const std::string& keep_days, Store& store) {
    if (auto refused = master_refusal(session)) return *refused;
    const Result<std::int64_t> days = keep_days_from_text(keep_days);
    if (!days) return error_reply(days.error().text());
    // The parsed number is written back as text, so the number's own form is saved, not the typed
    // text.
    const std::string text = std::to_string(*days);
    if (Status saved = store.save_settings({{"keep_days", text}}, kWhoMaster, "보관 " + text + "일"); !saved)
        return error_reply(saved.error().text());
    // The purge runs only after the setting has saved, and it uses the new number at once; its
    // count goes into the reply.
    const std::int64_t purged = store.purge_old(*days);
    AdminReply reply = info_reply("보관 " + text + "일로 저장 · 지금 " + std::to_string(purged) + "건 정리");
    reply.refresh_lists = true;
    return reply;
}

AdminReply delete_period(const AdminSession& session, PurgeForm& form, Store& store) {
    if (auto refused = master_refusal(session)) return *refused;
    // An unarmed form gets a default reply and nothing changes.
    if (!purge_armed(form)) return {};
    // A blank end date means a one-day range: with from 1101 and an empty to, both ends become the
    // date parsed from 1101.
    const std::string& last = trim(form.to).empty() ? form.from : form.to;
    const std::optional<std::string> from = parse_short_date(form.from);
    const std::optional<std::string> to = parse_short_date(last);
    if (!from || !to) return error_reply("날짜 형식: 1101 또는 20261101");
    // The dates are checked before the backup, so a typo makes no backup. The backup comes before
    // the deletion, so a failed backup deletes nothing.
    if (auto refused = backup_refusal(store)) return *refused;
    const Result<std::int64_t> deleted = store.delete_range(*from, *to, form.include_parked);
    if (!deleted) return error_reply(deleted.error().text());
    return deleted_reply(form, *from + " ~ " + *to + " 기록 " + std::to_string(*deleted) +
                                   "건을 지웠어요(직전 백업 해 둠)");
}

AdminReply wipe_test_data(const AdminSession& session, PurgeForm& form, Store& store) {
    if (auto refused = master_refusal(session)) return *refused;
    if (!purge_armed(form)) return {};
    if (auto refused = backup_refusal(store)) return *refused;
    const Result<std::int64_t> wiped = store.wipe_all();
    if (!wiped) return error_reply(wiped.error().text());
    return deleted_reply(form, "기록 " + std::to_string(*wiped) +
                                   "건을 모두 지웠어요(직전 백업 해 둠) — 이제 실제로 쓰면 돼요");
}

}  // namespace pomi
