#pragma once
// Another program holding the write lock of pomi-parking.db longer than the
// busy time: the one place that words it, at start-up and during work.
#include <string>
#include <string_view>

#include "store/sqlite.h"

namespace pomi {

// The refusal of a start while another program writes the file.
inline constexpr const char* kFileInUseText =
    "다른 프로그램이 기록 파일을 쓰고 있어요. 그 프로그램을 닫고 포미 주차를 다시 켜 주세요.";

// A write during work that the lock kept out, with what did not happen:
// "{not_done}: 다른 프로그램이 기록 파일을 쓰고 있어요. 그 프로그램을 닫고 다시 해 주세요."
std::string file_in_use_text(std::string_view not_done);

// The error of a failed write: file_in_use_text(not_done), of kind InUse,
// when the lock of another connection kept it out (Db::failed_on_lock), else
// `error`.
Error write_failure_text(const sql::Db& db, std::string_view not_done, Error error);

// `result` as it is, or, when it failed on the lock, the same failure worded
// by file_in_use_text(not_done). Ask it right after the write.
template <class R>
R with_file_in_use_text(const sql::Db& db, std::string_view not_done, R result) {
    if (!result) return fail(write_failure_text(db, not_done, std::move(result.error())));
    return result;
}

}  // namespace pomi
