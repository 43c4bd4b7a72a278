/*
 * Makes salts and salted password hashes. new_salt joins two lowercase hex numbers with no
 * separator: the nanosecond value from salt_nanos, then the process id. password_hash takes
 * SHA-256 of the salt, a colon and the password, and writes the digest as 64 lowercase hex digits.
 */
#include "store/password.h"

#include <sodium.h>

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/process_start.h"

namespace pomi {
namespace {

// The process id, in 32 bits.
std::uint32_t process_id() { return static_cast<std::uint32_t>(platform::current_process_id()); }

// The latest value salt_nanos handed out, shared by every thread of the process.
std::atomic<std::int64_t> g_last_nanos{0};

// Nanoseconds since 1970; 0 before it. Two salts of one process never share it.
std::int64_t salt_nanos() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::int64_t n = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    if (n < 0) n = 0;
    std::int64_t last = g_last_nanos.load();
    // Takes the clock when it has passed the last value, otherwise one past it: with last 100 and
    // clock 90, next is 101. A failed compare_exchange_weak reloads `last` and the loop tries
    // again, so no two calls get the same number.
    for (;;) {
        const std::int64_t next = n > last ? n : last + 1;
        if (g_last_nanos.compare_exchange_weak(last, next)) return next;
    }
}

}  // namespace

// Writes the most significant digit first, with no leading zeros; the do-while still gives "0" for
// zero, and 255 gives "ff".
static std::string hex_digits(std::uint64_t v) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), hex[v & 15]);
        v >>= 4;
    } while (v != 0);
    return out;
}

std::string new_salt() {
    return hex_digits(static_cast<std::uint64_t>(salt_nanos())) + hex_digits(process_id());
}

std::string password_hash(std::string_view salt, std::string_view password) {
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(salt.data()), salt.size());
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(":"), 1);
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(password.data()),
                              password.size());
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    // Each byte becomes two digits, high nibble first: 0x0a gives "0a".
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (unsigned char b : digest) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

}  // namespace pomi
