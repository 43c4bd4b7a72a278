/*
 * Reads a size-capped prefix of a plain file on POSIX, opened without following a link or waiting
 * on a FIFO, and streams it to the caller's sink in pieces of at most 64 KiB.
 */
#include "platform/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/error_text.h"
#include "platform/unique_fd.h"

namespace pomi::platform {
namespace {

Error errno_text(int value) { return error_text(std::error_code(value, std::generic_category())); }

}  // namespace

Result<bool> read_plain_file(const std::filesystem::path& path, std::uintmax_t limit,
                             const std::function<Status(std::string_view piece)>& sink) {
    // O_NONBLOCK: opening a FIFO for reading waits for a writer otherwise.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        const int error = errno;
        // O_NOFOLLOW makes a link at the final name fail with ELOOP, which is reported as not a
        // plain file rather than as an error.
        if (error == ELOOP) return false;  // a link at the name
        return fail(errno_text(error));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(errno_text(errno));
    // fstat checks the descriptor already open, so the type tested is the very file that is read.
    if (!S_ISREG(st.st_mode)) return false;
    std::vector<char> chunk(1 << 16);
    while (limit > 0) {
        // Never asks for more than the limit left: with a limit of 100000 the reads ask for 65536
        // and then 34464.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uintmax_t>(limit, chunk.size()));
        const ssize_t got = ::read(fd.get(), chunk.data(), want);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(errno_text(errno));
        }
        // End of file before the limit is still success; only what the file holds is handed on.
        if (got == 0) break;
        limit -= static_cast<std::uintmax_t>(got);
        if (Status taken = sink(std::string_view(chunk.data(), static_cast<std::size_t>(got))); !taken)
            return fail(std::move(taken.error()));
    }
    return true;
}

}  // namespace pomi::platform
