#include "tests/support/store_access.h"
#include "year_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <system_error>

#include "apart.h"
#include "store/store.h"
#include "year_db.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Whether the year file is there and made by this generator. Read without
// the store's schema batch, so the cached file stays as it was made.
bool year_ready(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    auto db = pomi::sql::Db::open_read_only(file);
    if (!db) return false;
    auto st = db->prepare("SELECT v FROM settings WHERE k='bench_year'");
    if (!st) return false;
    auto row = st->step();
    return row && *row && st->column_text(0).value_or("") == kYearVersion;
}

bool flush(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// "type name: sql" of each table, index and trigger of the file, in name order.
std::optional<std::set<std::string>> schema_of(const fs::path& file, std::string& error) {
    auto db = pomi::sql::Db::open_read_only(file);
    if (!db) {
        error = db.error().text();
        return std::nullopt;
    }
    auto st = db->prepare("SELECT type || ' ' || name || ': ' || coalesce(sql, '') FROM sqlite_master "
                          "WHERE name NOT LIKE 'sqlite_%'");
    if (!st) {
        error = st.error().text();
        return std::nullopt;
    }
    std::set<std::string> entries;
    for (;;) {
        auto row = st->step();
        if (!row) {
            error = row.error().text();
            return std::nullopt;
        }
        if (!*row) return entries;
        entries.insert(st->column_text(0).value_or(""));
    }
}

}  // namespace

fs::path cache_folder(int argc, char** argv) {
    if (argc > 1) return argv[1];
    if (const char* env = std::getenv("POMI_BENCH_CACHE"); env && *env) return env;
    return fs::temp_directory_path() / "pomi-bench-store-reports";
}

std::string copy_year(const fs::path& cache, const fs::path& data_dir) {
    const fs::path year = cache / "year";
    if (!year_ready(year / pomi::kDatabaseFileName)) {
        std::printf("generating one busy year into %s ...\n", year.c_str());
        if (std::string err = generate_year_db(year); !err.empty()) return "generation failed: " + err;
    }
    std::error_code ec;
    fs::create_directories(data_dir, ec);
    if (ec) return data_dir.string() + ": " + ec.message();
    const fs::path file = data_dir / pomi::kDatabaseFileName;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(file.string() + suffix), ec);
    fs::copy_file(year / pomi::kDatabaseFileName, file, ec);
    if (ec) return file.string() + ": " + ec.message();
    if (!flush(file)) return file.string() + ": the copy could not be written to the disk";
    // Opened once, as the program did before: the schema of this version
    // (indexes added since the year was made) is in the file, not in its log.
    auto store = pomi::Store::open(data_dir);
    if (!store) return store.error().text();
    if (auto st = pomi::test::store_db(*store).exec("PRAGMA wal_checkpoint(TRUNCATE)"); !st) return st.error().text();
    return {};
}

std::string schema_difference(const fs::path& fresh_dir, const fs::path& data_dir) {
    std::error_code ec;
    fs::remove_all(fresh_dir, ec);
    {
        auto fresh = pomi::Store::open(fresh_dir);
        if (!fresh) return fresh.error().text();
    }
    std::string error;
    const auto made = schema_of(fresh_dir / pomi::kDatabaseFileName, error);
    if (!made) return error;
    const auto measured = schema_of(data_dir / pomi::kDatabaseFileName, error);
    if (!measured) return error;
    std::string out;
    for (const std::string& entry : *made)
        if (!measured->contains(entry)) out += "\n  missing " + entry;
    for (const std::string& entry : *measured)
        if (!made->contains(entry)) out += "\n  beyond a new file's " + entry;
    fs::remove_all(fresh_dir, ec);
    return out;
}

std::optional<pomi::Store> open_year_copy(const fs::path& cache, const fs::path& data_dir) {
    // The copy and its first open run in a child process: their reads fill a
    // page cache there, and this process meets the file as the program does
    // at its start, with nothing read yet.
    const std::optional<double> copied = apart([&]() -> std::optional<double> {
        const std::string err = copy_year(cache, data_dir);
        if (err.empty()) return 0.0;
        std::fprintf(stderr, "%s\n", err.c_str());
        return std::nullopt;
    });
    if (!copied) {
        std::fprintf(stderr, "the copy of the year failed\n");
        return std::nullopt;
    }
    pomi::Result<pomi::Store> store = pomi::Store::open(data_dir);
    if (!store) {
        std::fprintf(stderr, "%s\n", store.error().text().c_str());
        return std::nullopt;
    }
    return std::move(*store);
}

}  // namespace bench
