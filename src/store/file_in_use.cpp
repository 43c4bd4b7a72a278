/*
 * A write that another connection's lock kept out is reported as what was not done, followed by
 * the fixed in-use text.
 */
#include "store/file_in_use.h"

namespace pomi {

std::string file_in_use_text(std::string_view not_done) {
    return std::string(not_done) + ": 다른 프로그램이 기록 파일을 쓰고 있어요. 그 프로그램을 닫고 다시 해 주세요.";
}

Error write_failure_text(const sql::Db& db, std::string_view not_done, Error error) {
    if (db.failed_on_lock()) return Error(ErrorKind::InUse, file_in_use_text(not_done));
    return error;
}

}  // namespace pomi
