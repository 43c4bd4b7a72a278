/*
 * Loops getrandom with no flags, which blocks until the pool is seeded, until every byte is
 * filled; short reads resume at the offset and EINTR retries.
 */
#include "platform/random_bytes.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

#include "platform/error_text.h"

namespace pomi::platform {

Status random_bytes(std::span<unsigned char> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::getrandom(out.data() + done, out.size() - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(error_text(std::error_code(errno, std::system_category())));
        }
        done += static_cast<std::size_t>(got);
    }
    return ok();
}

}  // namespace pomi::platform
