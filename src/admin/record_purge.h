#pragma once
// The master's record-size page: the size figures, the retention applied at
// once, and the deletion of a period or of all test data, each only after a
// backup that succeeded just before.
#include <string>

#include "admin/admin_reply.h"
#include "admin/admin_session.h"
#include "store/reports.h"

namespace pomi {

class Store;

inline constexpr const char* kPurgeWord = "지우기";

struct PurgeForm {
    std::string from;  // first business date of entry, as typed
    std::string to;    // last one; blank means the first again
    std::string word;  // the confirmation word; emptied after a deletion
    bool include_parked = false;  // also parked and handed-over cars

    bool operator==(const PurgeForm&) const = default;
};

// The deletion buttons act only while the trimmed word is exactly "지우기".
bool purge_armed(const PurgeForm& form);

// "파일 {:.1}MB · 입출차 {}건 · 정정 기록 {}건 · 가장 오래된 기록 {}"
std::string record_size_line(const DbStats& stats);

// The retention "저장" of this page: the setting and its audit row, then the
// purge with the new number at once.
AdminReply save_retention(const AdminSession& session, const std::string& keep_days, Store& store);
// "기간 기록 지우기": nothing unless armed; a backup first, and nothing deleted
// when it fails.
AdminReply delete_period(const AdminSession& session, PurgeForm& form, Store& store);
// "시험 데이터 전부 지우기": the same for every record.
AdminReply wipe_test_data(const AdminSession& session, PurgeForm& form, Store& store);

}  // namespace pomi
