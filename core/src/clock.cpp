#include "core/src/clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>

#include "core/src/time_stamp.h"

namespace pomi::clock {
namespace {

std::atomic<bool> g_fixed{false};
std::atomic<std::int64_t> g_wall_ms{0};
std::atomic<std::int64_t> g_mono{0};

// The C library's local time conversions share static state (the broken-down
// result, the time zone read from TZ): one lock keeps them apart, so the
// standard calls serve on every system.
std::mutex g_local_time;

// The last minute converted, for the conversions that fall into it again (a
// save asks for the time twice): without TZ the C library reads the system's
// time zone file again at every conversion. Within one minute local time
// differs only in its seconds; a new minute, or another TZ (tests set it),
// converts again, so a change of the time zone shows within a minute.
struct ConvertedMinute {
    std::int64_t start = 0;  // wall seconds of the minute's first second
    std::tm local{};         // its local time, seconds 0
    std::string zone;        // TZ when it was converted
    bool known = false;
};
ConvertedMinute g_minute;  // guarded by g_local_time

std::int64_t minute_start(std::int64_t wall) {
    const std::int64_t rest = wall % 60;
    return wall - (rest < 0 ? rest + 60 : rest);
}

}  // namespace

std::tm local_time(std::int64_t wall) {
    const std::int64_t start = minute_start(wall);
    const char* zone = std::getenv("TZ");
    const std::string_view zone_now = zone != nullptr ? zone : "";
    const std::lock_guard lock(g_local_time);
    if (!g_minute.known || g_minute.start != start || g_minute.zone != zone_now) {
        const std::time_t t = static_cast<std::time_t>(start);
        const std::tm* tm = std::localtime(&t);
        if (tm == nullptr || tm->tm_sec != 0) {
            // No time or an odd minute (a zone whose offset is not in whole
            // minutes): converted as it is, and not kept.
            g_minute.known = false;
            const std::time_t exact = static_cast<std::time_t>(wall);
            const std::tm* tm_exact = std::localtime(&exact);
            return tm_exact != nullptr ? *tm_exact : std::tm{};
        }
        g_minute = ConvertedMinute{start, *tm, std::string(zone_now), true};
    }
    std::tm out = g_minute.local;
    out.tm_sec = static_cast<int>(wall - start);
    return out;
}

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

std::tm local_now() { return local_time(wall_seconds()); }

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
    if (s.size() != 19) return std::nullopt;
    const std::optional<CivilTime> civil = read_time_stamp(s);
    if (!civil) return std::nullopt;
    std::tm tm{};
    tm.tm_year = static_cast<int>(civil->date.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(civil->date.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(civil->date.day()));
    tm.tm_hour = civil->hour;
    tm.tm_min = civil->minute;
    tm.tm_sec = civil->second;
    tm.tm_isdst = -1;
    std::time_t t;
    {
        const std::lock_guard lock(g_local_time);
        t = std::mktime(&tm);
    }
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<std::int64_t>(t);
}

}  // namespace pomi::clock

namespace pomi {

std::string format_local(std::int64_t wall, const char* pattern) {
    const std::tm tm = clock::local_time(wall);
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, pattern, &tm);
    return std::string(buf, n);
}

std::string now_text() { return format_local(clock::wall_seconds(), "%Y-%m-%d %H:%M:%S"); }

std::string today_text() { return format_local(clock::wall_seconds(), "%Y-%m-%d"); }

}  // namespace pomi
