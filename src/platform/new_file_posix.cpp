/*
 * Holds the POSIX half of NewFile and the folder helpers. Folders are made one path component at a
 * time with mode 0700. Files are made by mkostemps from a pattern and set to 0600, then written,
 * flushed and closed through the descriptor kept in handle_. close_handle sets handle_ to -1
 * before any step can fail, so discard never closes a descriptor twice.
 */
#include "platform/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/error_text.h"

namespace pomi::platform {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

Error last_error_text() { return error_text(last_error()); }

}  // namespace

std::error_code make_private_folders(const std::filesystem::path& folder) {
    std::filesystem::path made;
    // For "/home/u/data" the parts are "/", "home", "u" and "data". Each prefix is made, or on
    // EEXIST checked with stat, which follows a link, so a link to a folder counts as a folder
    // here.
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) == 0) {
            // The umask may have taken bits from the owner too.
            if (::chmod(made.c_str(), 0700) != 0) return last_error();
            continue;
        }
        if (errno != EEXIST) return last_error();
        struct stat st {};
        if (::stat(made.c_str(), &st) != 0) return last_error();
        if (!S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::not_a_directory);
    }
    return {};
}

void make_folder_private_again(const std::filesystem::path& folder) {
    // O_NOFOLLOW fails on a link at the name and O_DIRECTORY on anything but a folder; working
    // through fd then changes exactly the folder that was checked.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;  // missing, or a link
    struct stat st {};
    // The mode changes only when this effective user owns the folder and a group or other bit is
    // set; a folder at 0755 has 055 in those bits and becomes 0700.
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        (void)::fchmod(fd, S_IRWXU);  // one that stays open is tried again at the next start
    ::close(fd);
}

bool is_plain_folder(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result<NewFile::Made> NewFile::make_temporary(const std::filesystem::path& folder, std::string_view name,
                                              std::string_view mark) {
    std::string leaf = ".";
    leaf.append(name).append(".XXXXXX").append(mark);
    const std::string pattern = (folder / leaf).string();
    // mkostemps rewrites the six X's in place, so it needs a writable copy that ends in a null
    // byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // O_EXCL: made new, so no file or link at the name is ever opened; rw------- whatever the umask.
    const int fd = ::mkostemps(buffer.data(), static_cast<int>(mark.size()), O_CLOEXEC);
    if (fd < 0) return fail(last_error_text());
    if (::fchmod(fd, 0600) != 0) {
        Error error = last_error_text();
        ::close(fd);
        ::unlink(buffer.data());
        return fail(std::move(error));
    }
    return Made{std::filesystem::path(buffer.data()), fd};
}

Status NewFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(static_cast<int>(handle_), bytes.data(), bytes.size());
        if (wrote < 0) {
            // A write cut short by a signal is tried again; a short write just moves past the
            // bytes that went out.
            if (errno == EINTR) continue;
            return fail(last_error_text());
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return ok();
}

Status NewFile::close_handle(bool flush) {
    const int fd = static_cast<int>(std::exchange(handle_, -1));
    std::optional<Error> error;
    // An fsync error is reported ahead of a close error, and the descriptor is closed either way.
    if (flush && ::fsync(fd) != 0) error = last_error_text();
    if (::close(fd) != 0 && !error) error = last_error_text();
    if (error) return fail(std::move(*error));
    return ok();
}

Status NewFile::set_executable() {
    if (::fchmod(static_cast<int>(handle_), 0755) != 0) return fail(last_error_text());
    return ok();
}

void NewFile::discard() {
    if (handle_ >= 0) ::close(static_cast<int>(std::exchange(handle_, -1)));
    if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace pomi::platform
