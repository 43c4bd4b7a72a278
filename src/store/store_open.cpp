// Opening the store: data folder, connection, schema, default rows.
#include <system_error>

#include "core/src/plate.h"
#include "platform/error_text.h"
#include "platform/new_file.h"
#include "platform/owner_only_file.h"
#include "platform/utf8_path.h"
#include "store/backup.h"
#include "store/copy_mark.h"
#include "store/file_version.h"
#include "store/left_log_check.h"
#include "store/password.h"
#include "store/schema.h"
#include "store/side_file.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {
namespace {

constexpr std::uint32_t kSeedColors[] = {0x2563C9, 0xB42373, 0x6D3FC0};

struct SeedLocation {
    const char* name;
    const char* short_name;
};
constexpr SeedLocation kSeedLocations[] = {
    {"공예관", "공"}, {"공예관 외부", "공외"}, {"보안실", "보"}, {"공영주차장", "공영"}, {"지하주차장", "지하"},
};
constexpr const char* kSeedReasons[] = {"잘못 입차", "처리 누락", "사장 지시", "기타"};

// Whether `table` has no row at all (hidden rows count).
Result<bool> table_empty(sql::Db& db, const char* count_sql) {
    auto n = db.query_int(count_sql);
    if (!n) return fail(std::move(n.error()));
    return n->value_or(0) == 0;
}

// What the attendant is told when the database was made new beside daily
// copies: nothing when the backup folder holds none.
std::optional<std::string> made_beside_backups_text(const std::filesystem::path& data_dir) {
    const std::optional<std::filesystem::path> newest = copy_to_put_back(backup_folder(data_dir));
    if (!newest) return std::nullopt;
    return std::string("기록 파일(") + kDatabaseFileName + ")이 없어서 새로 만들었어요. 백업 사본이 있어요 — 가장 최근: " +
           platform::path_text(newest->filename()) + ". 되살리려면 프로그램을 닫고 그 사본을 " +
           platform::path_text(data_dir) + " 에 " + kDatabaseFileName + " 이름으로 복사한 뒤 다시 켜 주세요.";
}

// Whether a side file with something in it lies beside `file`: the program
// ended without closing it, or the side file is another file's, left beside
// a file put in place of the one it belonged to.
bool holds_something(const std::filesystem::path& side) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(side, ec))) return false;
    const std::uintmax_t size = std::filesystem::file_size(side, ec);
    return !ec && size > 0;
}

// The refusal of a log that is not the file's own: named, to be moved aside.
Error foreign_log_refusal(const std::filesystem::path& log) {
    return Error(ErrorKind::ForeignFile,
                 "기록 파일 열기 실패: " + std::string(kDatabaseFileName) + " 파일은 백업 사본인데, 그 옆의 " +
                     platform::path_text(log) + " 파일은 이 사본의 것이 아니라 전에 있던 기록 파일의 것이라서 열지 "
                     "않았어요. 사본은 그대로예요. 프로그램을 닫은 채 " + platform::path_text(log.filename()) +
                     " 파일(과 -shm 파일)을 다른 폴더로 옮긴 뒤 다시 켜 주세요.");
}

// SQLite plays a -wal or -journal into the file beside it without asking
// whose it is, and deletes one beside a file it makes new. One with something
// in it is left where it is, every byte, unless it provably belongs to the
// file: beside no file (or an empty one) it holds records of a file that is
// elsewhere now; beside a copy this program made it is another file's, since
// no copy was ever opened as the records while it carried its mark. Beside
// any other file (the records' own, or a copy made before copies were marked
// or by hand) the file must read as sound with it, checked in full on copies
// of both before anything is written to the file or moved from the log.
Status side_files_belong(const std::filesystem::path& file) {
    const char* suffix = nullptr;
    for (const char* candidate : {"-wal", "-journal"})
        if (holds_something(side_file(file, candidate))) {
            suffix = candidate;
            break;
        }
    if (suffix == nullptr) return ok();
    const std::filesystem::path left = side_file(file, suffix);
    const std::string side = platform::path_text(left);
    const std::string name = platform::path_text(left.filename());
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
    const bool regular = std::filesystem::is_regular_file(status);
    if (!std::filesystem::exists(status) || (regular && std::filesystem::file_size(file, ec) == 0 && !ec))
        return fail(ErrorKind::ForeignFile,
                    "기록 파일 열기 실패: " + std::string(kDatabaseFileName) + " 파일이 없는데 그 기록의 일부가 " + side +
                        " 파일에 남아 있어서 새 파일을 만들지 않았어요. " + name +
                        " 파일은 그대로 두고, 옮긴 " + kDatabaseFileName + " 파일을 " +
                        platform::path_text(file.parent_path()) + " 에 되돌려 놓은 뒤 다시 켜 주세요. 그 파일을 찾을 수 "
                        "없으면 " + name + " 파일을 다른 폴더로 옮긴 뒤 다시 켜면 새 기록 파일로 시작해요.");
    if (!regular) return ok();  // refused as what it is before SQLite reads it
    if (marked_as_copy(file)) return fail(foreign_log_refusal(left));
    auto checked = check_with_left_log(file, suffix, left_log_check_folder(file.parent_path()));
    if (!checked)
        return fail(checked.error().wrapped("기록 파일 열기 실패: " + side + " 파일이 " + kDatabaseFileName +
                                            " 파일의 것인지 검사하지 못해서 열지 않았어요. 두 파일은 그대로예요. "));
    switch (checked->fit) {
        case LeftLogFit::Fits: return ok();
        case LeftLogFit::Foreign: return fail(foreign_log_refusal(left));
        case LeftLogFit::Damaged:
            return fail(platform::described_error(ErrorKind::Damaged,
                                                  platform::path_text(file) + "(" + suffix + " 포함): " + checked->answer)
                            .wrapped("기록 파일 열기 실패: "));
    }
    return ok();
}

}  // namespace

Status data_folder_fits(const std::filesystem::path& data_dir) {
    if (Status fits = sql::fits_sqlite_path(longest_backup_path(data_dir)); !fits)
        return fail(fits.error().wrapped("기록 파일 열기 실패: "));
    return ok();
}

Result<Store> Store::open_existing(const std::filesystem::path& data_dir) {
    auto db = sql::Db::open_existing(data_dir / kDatabaseFileName);
    if (!db) return fail(db.error().wrapped("기록 파일 열기 실패: "));
    if (auto st = db->exec(kConnectionPragmas); !st)
        return fail(open_failure_text(*db, "기록 파일 준비 실패: ", st.error()));
    return Store(data_dir, std::move(*db));
}

Result<Store> Store::open(const std::filesystem::path& data_dir) {
    // Every path the program makes in the data folder must fit SQLite before
    // anything is made: a data folder a little shorter than that would run
    // and never make a backup.
    if (Status fits = data_folder_fits(data_dir); !fits) return fail(std::move(fits.error()));
    std::error_code ec;
    // Copies an earlier version made carry no mark: marked before one of them
    // can be put back beside a log of the records. (The second backup folder's
    // copies are marked by the next backup into it.)
    for (const std::filesystem::path& folder : {backup_folder(data_dir), upgrade_backup_folder(data_dir)})
        mark_unmarked_copies(folder);
    std::filesystem::remove_all(left_log_check_folder(data_dir), ec);  // what a killed start's check left
    const std::filesystem::path file = data_dir / kDatabaseFileName;
    if (Status belong = side_files_belong(file); !belong) return fail(std::move(belong.error()));
    if (Status made = platform::make_data_folder(data_dir); !made) return fail(std::move(made.error()));

    // An empty file where backups exist is a lost database, not a first
    // start: seeding it would hide the loss behind an empty program.
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec &&
        !backup_files(backup_folder(data_dir)).empty())
        return fail(ErrorKind::Damaged, "기록 파일 열기 실패: " + std::string(kDatabaseFileName) +
                    " 파일이 비어 있어요(0바이트). 백업 폴더의 복사본으로 되살려 주세요: " +
                    platform::path_text(backup_folder(data_dir)));

    // A link, a folder, a pipe or a device at the file's name is no records'
    // file, damaged or not: said as what it is, before SQLite reads from it.
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
    if (std::filesystem::is_symlink(status)) return fail(platform::link_refused_error(file).wrapped("기록 파일 열기 실패: "));
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return fail(platform::described_error(ErrorKind::NotAFile, platform::path_text(file))
                        .wrapped("기록 파일 열기 실패: "));
    const bool existed = std::filesystem::exists(status);
    // The version is read before the file is opened for writing, on a
    // connection that cannot write: a file of another program or of a newer
    // format is left exactly as it was. (A writing connection, when closed,
    // would move the committed frames of a -wal into the file.)
    std::optional<std::int64_t> version;
    if (std::filesystem::exists(status)) {
        auto read_only = sql::Db::open_read_only(file);
        if (!read_only) return fail(read_only.error().wrapped("기록 파일 열기 실패: "));
        auto read = check_file_version(*read_only);
        if (read) version = *read;
        // A hot journal can only be rolled back by a writer: any other failure ends here.
        else if (!read_only->failed_for_read_only()) return fail(std::move(read.error()));
    }

    auto db = sql::Db::open(file);
    if (!db) return fail(db.error().wrapped("기록 파일 열기 실패: "));
    // A file this account cannot write opens for reading only: every entry
    // and exit would fail later, so it is refused now, and said so.
    if (db->read_only())
        return fail(platform::described_error(ErrorKind::ReadOnly, platform::path_text(file)).wrapped("기록 파일 열기 실패: "));
    // A copy put back as the records is the records from now on: its mark
    // goes before SQLite has read a page of it and before anything is
    // written, so no log of its own is ever found beside a marked file. It
    // goes through the handle SQLite holds: from the file the store uses,
    // never from another put at the name meanwhile.
    if (existed && marked_as_copy(*db))
        if (Status cleared = clear_copy_mark(*db); !cleared)
            return fail(cleared.error().wrapped("기록 파일 열기 실패: "));

    if (!version) {  // a new file, or one only a writer can read
        auto read = check_file_version(*db);
        if (!read) return fail(std::move(read.error()));
        version = *read;
    }
    if (auto st = db->exec(kConnectionPragmas); !st)
        return fail(open_failure_text(*db, "기록 파일 준비 실패: ", st.error()));
    if (auto st = upgrade_file(*db, data_dir, *version); !st) return fail(std::move(st.error()));
    // SQLite's own small page cache (2 MiB) is kept on purpose: a report that
    // reads through a month reuses its few buffers while the system's file
    // cache holds the file. A cache as large as the month made every first
    // read fault in fresh memory page by page, slower than reading the pages
    // again, and kept that memory for the whole run.
    // No memory map of the file: a read error of the disk would end the
    // program (SIGBUS) instead of coming back as an error text.

    // Another file put at the name while the start read this one: every
    // save would be refused, so the start is.
    if (Status same = db->still_the_file_opened(); !same) return fail(same.error().wrapped("기록 파일 열기 실패: "));

    Store store(data_dir, std::move(*db));
    if (auto st = store.seed_defaults(); !st) return fail(std::move(st.error()));
    if (!existed) store.made_beside_backups_ = made_beside_backups_text(data_dir);
    return store;
}

// Seeds each configuration table that holds no row, all in one transaction:
// a failure leaves every table as it was, so the next start seeds again.
// When nothing is missing nothing is written, so a start does not wait for
// the write lock of another program that uses the file.
Status Store::seed_defaults() {
    bool missing = false;
    for (const char* count_sql : {"SELECT count(*) FROM stores", "SELECT count(*) FROM locations",
                                  "SELECT count(*) FROM full_reasons", "SELECT count(*) FROM users"}) {
        auto empty = table_empty(*db_, count_sql);
        if (!empty) return fail(open_failure_text(*db_, "", empty.error()));
        missing = missing || *empty;
    }
    if (!missing) return ok();

    auto seeded = sql::in_transaction(*db_, [&]() -> Status {
        auto stores_empty = table_empty(*db_, "SELECT count(*) FROM stores");
        if (!stores_empty) return fail(std::move(stores_empty.error()));
        if (*stores_empty) {
            const auto policies = default_stores();
            for (std::size_t i = 0; i < policies.size(); ++i) {
                auto id = insert_store(policies[i], static_cast<std::int64_t>(i), kSeedColors[i % 3]);
                if (!id) return fail(std::move(id.error()));
            }
        }

        auto locations_empty = table_empty(*db_, "SELECT count(*) FROM locations");
        if (!locations_empty) return fail(std::move(locations_empty.error()));
        if (*locations_empty) {
            std::int64_t sort = 0;
            for (const auto& loc : kSeedLocations) {
                auto st = db_->run("INSERT INTO locations(name, short, sort, active) VALUES(?1, ?2, ?3, 1)",
                                  {sql::text(loc.name), sql::text(loc.short_name), sql::integer(sort++)});
                if (!st) return st;
            }
        }

        auto reasons_empty = table_empty(*db_, "SELECT count(*) FROM full_reasons");
        if (!reasons_empty) return fail(std::move(reasons_empty.error()));
        if (*reasons_empty) {
            std::int64_t sort = 0;
            for (const char* name : kSeedReasons) {
                auto st = db_->run("INSERT INTO full_reasons(name, sort, active) VALUES(?1, ?2, 1)",
                                  {sql::text(name), sql::integer(sort++)});
                if (!st) return st;
            }
        }

        auto users_empty = table_empty(*db_, "SELECT count(*) FROM users");
        if (!users_empty) return fail(std::move(users_empty.error()));
        if (*users_empty) {
            const std::string salt = new_salt();
            const std::string hash = password_hash(salt, initial_password());
            auto st = db_->run("INSERT INTO users(name, salt, hash, must_change) VALUES('admin', ?1, ?2, 1)",
                              {sql::text(salt), sql::text(hash)});
            if (!st) return st;
        }
        return ok();
    });
    if (!seeded) return fail(open_failure_text(*db_, "", seeded.error()));
    return seeded;
}

}  // namespace pomi
