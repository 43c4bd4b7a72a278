#include "store/left_log_check.h"

#include <system_error>

#include "platform/error_text.h"
#include "platform/new_file.h"
#include "store/side_file.h"
#include "store/sqlite.h"

namespace pomi {
namespace {

namespace fs = std::filesystem;

// Makes `work` anew and copies `file` into it, with its side file of
// `suffix` beside it unless that is empty; the copy's path.
Result<fs::path> copy_into_work(const fs::path& file, const char* suffix, const fs::path& work) {
    std::error_code ec;
    fs::remove_all(work, ec);
    if (ec) return fail(platform::error_text(ec));
    if (ec = platform::make_private_folders(work); ec) return fail(platform::error_text(ec));
    const fs::path copy = work / file.filename();
    if (!fs::copy_file(file, copy, ec) || ec) return fail(platform::error_text(ec));
    if (*suffix != '\0' && (!fs::copy_file(side_file(file, suffix), side_file(copy, suffix), ec) || ec))
        return fail(platform::error_text(ec));
    return copy;
}

// The answer of a check that SQLite could not finish: a file it cannot read
// at all is not sound, any other failure is no answer.
Result<std::string> unanswered(Error error) {
    if (error.kind() == ErrorKind::Damaged) return error.text();
    return fail(std::move(error));
}

// PRAGMA integrity_check of `copy` (with whatever log lies beside it): "ok"
// or the first problem found.
Result<std::string> integrity_of(const fs::path& copy) {
    auto db = sql::Db::open_existing(copy);
    if (!db) return unanswered(std::move(db.error()));
    db->checkpoint_on_close(false);  // the copy is thrown away: nothing to move into it
    // The check looks up every index entry of every row: with the index pages
    // kept at hand, a year's file is read from the disk about once, not again
    // and again. The memory goes with the connection.
    if (Status cached = db->exec("PRAGMA cache_size=-65536"); !cached) return unanswered(std::move(cached.error()));
    auto st = db->prepare("PRAGMA integrity_check(1)");
    if (!st) return unanswered(std::move(st.error()));
    auto row = st->step();
    if (!row) return unanswered(std::move(row.error()));
    if (!*row) return std::string("no answer");
    return st->column_text(0).value_or("?");
}

Result<std::string> check_copy(const fs::path& file, const char* suffix, const fs::path& work) {
    auto copy = copy_into_work(file, suffix, work);
    if (!copy) return fail(std::move(copy.error()));
    return integrity_of(*copy);
}

}  // namespace

fs::path left_log_check_folder(const fs::path& data_dir) { return data_dir / ".pomi-parking-check"; }

Result<LeftLogCheck> check_with_left_log(const fs::path& file, const char* suffix, const fs::path& work) {
    struct Cleanup {
        const fs::path& work;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(work, ec);
        }
    } cleanup{work};
    auto with_log = check_copy(file, suffix, work);
    if (!with_log) return fail(std::move(with_log.error()));
    if (*with_log == "ok") return LeftLogCheck{};
    auto alone = check_copy(file, "", work);
    if (!alone) return fail(std::move(alone.error()));
    return LeftLogCheck{*alone == "ok" ? LeftLogFit::Foreign : LeftLogFit::Damaged, *with_log};
}

}  // namespace pomi
