#pragma once
// The cached busy year and the work copies the benchmarks measure on.
#include <filesystem>
#include <optional>
#include <string>

#include "store/store.h"

namespace bench {

// argv[1], else $POMI_BENCH_CACHE, else <temp>/pomi-bench-store-reports.
std::filesystem::path cache_folder(int argc, char** argv);

// Makes sure `cache`/year holds the busy year of this generator (made when
// missing or made by an older one) and replaces `data_dir`'s database file
// with a copy of it, written through to the disk (the first checkpoint of a
// measured step does not pay for writing out the copy) and opened once by the
// store, so it has this version's schema. The error text, or empty on success.
std::string copy_year(const std::filesystem::path& cache, const std::filesystem::path& data_dir);

// What the tables and indexes of `data_dir`'s database lack or have beyond those
// of a new file the store makes in `fresh_dir` (emptied first): "" when they are
// the same, else the names that differ or the error text.
std::string schema_difference(const std::filesystem::path& fresh_dir, const std::filesystem::path& data_dir);

// copy_year in a child process, then the copy opened; on failure the error is printed to
// standard error and nothing is returned.
std::optional<pomi::Store> open_year_copy(const std::filesystem::path& cache, const std::filesystem::path& data_dir);

}  // namespace bench
