#pragma once
// A database of one busy year for the report benchmarks: 365 days of 1,000
// cars each (discounts, full discounts, cancelled entries, hand-overs with
// later ledger corrections, a few cars still parked on the last day), their
// audit rows (about 1,000,000) and a closing per day (two versions on some).
#include <filesystem>
#include <string>

namespace bench {

inline constexpr const char* kFirstDay = "2025-01-01";
inline constexpr const char* kLastDay = "2025-12-31";
inline constexpr int kDays = 365;
inline constexpr int kCarsPerDay = 1000;
// Kept in the file's settings ("bench_year"): a file of another version is made again.
inline constexpr const char* kYearVersion = "3";

// Makes `file` (an existing file is replaced). The error text, or empty on success.
std::string generate_year_db(const std::filesystem::path& data_dir);

}  // namespace bench
