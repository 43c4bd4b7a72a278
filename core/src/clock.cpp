#include "core/src/clock.h"

#include <atomic>
#include <chrono>

#include "core/src/text.h"

namespace pomi::clock {
namespace {

std::atomic<bool> g_fixed{false};
std::atomic<std::int64_t> g_wall_ms{0};
std::atomic<std::int64_t> g_mono{0};

}  // namespace

std::int64_t wall_seconds() {
    if (g_fixed.load()) return g_wall_ms.load() / 1000;
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t mono_millis() {
    if (g_fixed.load()) return g_mono.load();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t seconds_since(std::int64_t since_millis) {
    const std::int64_t diff = mono_millis() - since_millis;
    return diff / 1000;
}

std::tm local_now() {
    const std::time_t t = static_cast<std::time_t>(wall_seconds());
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

void set_fixed(std::int64_t wall, std::int64_t mono) {
    g_wall_ms.store(wall * 1000);
    g_mono.store(mono);
    g_fixed.store(true);
}

void advance(std::int64_t millis) {
    g_mono.fetch_add(millis);
    g_wall_ms.fetch_add(millis);
}

void use_system() { g_fixed.store(false); }

std::optional<std::int64_t> wall_from_local(std::string_view s) {
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, se;
    if (!read_fixed_digits(s, 0, 4, y) || !read_fixed_digits(s, 5, 2, mo) || !read_fixed_digits(s, 8, 2, d) || !read_fixed_digits(s, 11, 2, h) ||
        !read_fixed_digits(s, 14, 2, mi) || !read_fixed_digits(s, 17, 2, se))
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = se;
    tm.tm_isdst = -1;
    const std::time_t t = mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<std::int64_t>(t);
}

}  // namespace pomi::clock

namespace pomi {

std::string format_local(std::int64_t wall, const char* pattern) {
    const std::time_t t = static_cast<std::time_t>(wall);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, pattern, &tm);
    return std::string(buf, n);
}

std::string now_text() { return format_local(clock::wall_seconds(), "%Y-%m-%d %H:%M:%S"); }

std::string today_text() { return format_local(clock::wall_seconds(), "%Y-%m-%d"); }

}  // namespace pomi
