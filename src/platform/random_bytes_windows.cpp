/*
 * Fills the span with BCryptGenRandom from the system-preferred generator, at most 2^30 bytes per
 * call because the length is a ULONG; a negative NTSTATUS fails with its code in hex.
 */
#include "platform/random_bytes.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <cstdio>

namespace pomi::platform {

Status random_bytes(std::span<unsigned char> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ULONG part = static_cast<ULONG>(std::min<std::size_t>(out.size() - done, 1u << 30));
        const NTSTATUS status = BCryptGenRandom(nullptr, out.data() + done, part, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (status < 0) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
            return refuse(std::string("BCryptGenRandom 실패(") + code + ")");
        }
        done += part;
    }
    return ok();
}

}  // namespace pomi::platform
