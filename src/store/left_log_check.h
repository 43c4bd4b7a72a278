#pragma once
// A -wal or -journal with something in it, left beside a records file that
// carries no copy mark: the program's own log, left by a run that did not
// close, or the log of another file, left beside a copy put back by hand or
// made by an earlier version before copies were marked. SQLite cannot tell
// them apart and plays any log into the file beside it, so the file is read
// with its log in full on copies of both in a folder of their own: nothing is
// written into the real file, nor moved out of its log, before the answer.
#include <filesystem>
#include <string>

#include "core/src/result.h"

namespace pomi {

enum class LeftLogFit {
    Fits,     // the file read with the log is sound
    Foreign,  // the file alone is sound, read with the log it is not
    Damaged,  // the file is not sound even alone
};

struct LeftLogCheck {
    LeftLogFit fit = LeftLogFit::Fits;
    std::string answer;  // what the check of the file with the log found, when not sound
};

// The folder of the data folder `data_dir` the check copies into, removed
// again when it is done; one a killed start left is removed at the next.
std::filesystem::path left_log_check_folder(const std::filesystem::path& data_dir);

// Copies `file` and its side file of `suffix` ("-wal", "-journal") into
// `work`, made anew for the owner alone, and runs PRAGMA integrity_check on
// the copy read with the log; when that fails, on a copy of the file alone.
// `work` is removed afterwards. Errors: why the copies could not be made or
// read, of the system's or SQLite's kind.
Result<LeftLogCheck> check_with_left_log(const std::filesystem::path& file, const char* suffix,
                                         const std::filesystem::path& work);

}  // namespace pomi
