#pragma once
// A fresh folder below the system temp folder, removed at the end.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace pomi::test {

// A name below the system temp folder that no other test process uses, also
// one of another CI run on the same machine: `prefix`, the monotonic clock's
// reading and a counter of this process.
inline std::filesystem::path unique_temp_path(const std::string& prefix) {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::filesystem::temp_directory_path() /
           (prefix + "-" + std::to_string(stamp) + "-" + std::to_string(counter++));
}

class TempDir {
public:
    TempDir() {
        path_ = unique_temp_path("pomi-test");
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace pomi::test
