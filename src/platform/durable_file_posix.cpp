/*
 * POSIX rename and folder flush, with errno turned into the program's described error texts.
 */
#include "platform/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/error_text.h"
#include "platform/unique_fd.h"

namespace pomi::platform {
namespace {

Error errno_text() { return error_text(std::error_code(errno, std::system_category())); }

}  // namespace

Status sync_folder(const std::filesystem::path& folder) {
    // O_DIRECTORY makes the open fail for anything that is not a folder.
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return fail(errno_text());
    if (::fsync(fd.get()) != 0) return fail(errno_text());
    return ok();
}

Status move_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    // rename replaces an existing target in one step, so a reader sees either the old file or the
    // new one.
    if (::rename(from.c_str(), to.c_str()) != 0) return fail(errno_text());
    (void)sync_folder(to.parent_path().empty() ? "." : to.parent_path());  // the name is there either way
    return ok();
}

}  // namespace pomi::platform
