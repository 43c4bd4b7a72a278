// What the check that the database is still the file opened adds to a commit:
// a commit of two rows on the store's connection (which makes the check at
// each commit) against the same commit on a connection to the same file made
// without it, with synchronous=FULL as the store runs; and the check's two
// parts alone: reading the path's file again, and asking the folder's watch
// whether any name there changed. Goal: the store's commit at most 1.1 × the
// plain one, judged by the median of the rounds' ratios.
//
// Each round times a block of 20 commits of one connection, then a block of
// the other (the one first changing every round), each block as one stretch
// after its first commit: commits made in turns would each find the other
// connection's write and read SQLite's page cache again, which the store's
// one connection never does; the clock under Wine counts in steps of about a
// millisecond, which a single commit's time is; and the disk's changing speed
// falls on both blocks of a round.
//
// Usage: bench_commit_check [folder] [rounds]   (works in a new folder made inside [folder], else inside
// the temp folder, and removes it; 150 rounds)
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "goal_line.h"
#include "platform/file_identity.h"
#include "platform/folder_changes.h"
#include "platform/utf8_path.h"
#include "store/owner_only_vfs.h"
#include "store/schema.h"
#include "tests/support/store_access.h"

namespace {

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

// Commits in a block of one connection; the first of each block is not timed (bench::block_ms).
constexpr int kBlock = 20;

constexpr const char* kTwoRows =
    "BEGIN IMMEDIATE; INSERT INTO t(a, b) VALUES (1, '입차'); INSERT INTO t(a, b) VALUES (2, '출차'); COMMIT;";

using bench::ms_since;

struct Spread {
    double median = 0, p90 = 0, worst = 0;
};

Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 9 / 10], v.back()};
}

void line(const char* what, Spread s) {
    std::printf("%-52s median %8.3f ms  p90 %8.3f  worst %8.3f\n", what, s.median, s.p90, s.worst);
}

}  // namespace

int main(int argc, char** argv) {
    // Always a new folder, inside the one named (or the temp folder), removed afterwards.
    const fs::path parent = argc > 1 && argv[1][0] != '\0' ? fs::path(argv[1]) : fs::temp_directory_path();
    const fs::path folder = parent / ("pomi-bench-commit-" + std::to_string(clk::now().time_since_epoch().count()));
    const int rounds = argc > 2 ? std::max(5, std::atoi(argv[2])) : 150;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / "pomi-parking.db";

    auto checked = pomi::sql::Db::open(file);
    if (!checked) {
        std::fprintf(stderr, "%s\n", checked.error().text().c_str());
        return 1;
    }
    if (auto st = checked->exec(std::string(pomi::kConnectionPragmas) + "CREATE TABLE t(a INTEGER, b TEXT);"); !st) {
        std::fprintf(stderr, "%s\n", st.error().text().c_str());
        return 1;
    }
    // The same file through the same file layer and settings, without the check.
    sqlite3* plain = nullptr;
    if (sqlite3_open_v2(pomi::platform::path_text(file).c_str(), &plain, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        pomi::sql::owner_only_vfs()) != SQLITE_OK ||
        sqlite3_exec(plain, pomi::kConnectionPragmas, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plain connection: %s\n", plain ? sqlite3_errmsg(plain) : "not opened");
        return 1;
    }
    sqlite3_busy_timeout(plain, 5000);

    const auto store_commit = [&] {
        if (auto st = checked->exec(kTwoRows); !st) {
            std::fprintf(stderr, "store's commit: %s\n", st.error().text().c_str());
            std::exit(1);
        }
    };
    const auto plain_commit = [&] {
        if (sqlite3_exec(plain, kTwoRows, nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "plain commit: %s\n", sqlite3_errmsg(plain));
            std::exit(1);
        }
    };
    std::vector<double> with_check, without_check, ratios;
    for (int i = -1; i < rounds; ++i) {  // a round to warm up
        double a = 0, b = 0;
        if (i % 2 == 0) {
            a = bench::block_ms(kBlock, store_commit);
            b = bench::block_ms(kBlock, plain_commit);
        } else {
            b = bench::block_ms(kBlock, plain_commit);
            a = bench::block_ms(kBlock, store_commit);
        }
        if (i >= 0) with_check.push_back(a), without_check.push_back(b), ratios.push_back(a / b);
    }

    std::vector<double> path_read, watch_asked;
    pomi::platform::FolderChanges watch(folder);
    for (int i = 0; i < rounds; ++i) {
        auto t0 = clk::now();
        (void)pomi::platform::file_identity(file);
        path_read.push_back(ms_since(t0));
        t0 = clk::now();
        (void)watch.may_have_changed();
        watch_asked.push_back(ms_since(t0));
    }

    std::printf("%d rounds of a block of %d commits of two rows each way, synchronous=FULL, in %s\n", rounds, kBlock,
                folder.string().c_str());
    const Spread a = spread(with_check), b = spread(without_check);
    line("commit on the store's connection (with the check)", a);
    line("commit on a connection without the check", b);
    line("  the path's file read again (file_identity)", spread(path_read));
    line("  the folder's watch asked (may_have_changed)", spread(watch_asked));
    bench::goal_line("with / without, median of the rounds' ratios", bench::median(ratios), "x", 1.1, bench::Goal::AtMost);
    bench::note_line("the same of the medians", a.median / b.median, "x");

    sqlite3_close_v2(plain);
    checked = pomi::sql::Db();
    fs::remove_all(folder, ec);
    return bench::exit_status();
}
