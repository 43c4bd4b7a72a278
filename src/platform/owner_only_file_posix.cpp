/*
 * Creates owner-only files on POSIX with one exclusive open that never follows a link, then forces
 * read and write for the owner alone on the open descriptor. Both public create calls share this
 * one routine and differ only in whether an existing plain file counts as success. is_link reads
 * the name itself with lstat, while is_owner_only checks the permission bits through stat.
 */
#include "platform/owner_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/error_text.h"

namespace pomi::platform {
namespace {

// existing_kept decides only whether EEXIST for something that is not a link is success; every
// other failure is reported with the system's text.
Status create(const std::filesystem::path& file, bool existing_kept) {
    int fd = -1;
    do {
        // O_EXCL never follows a link at the name; O_NOFOLLOW says so twice.
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        // The link test comes before existing_kept, so a link at the name fails even when existing
        // files are kept.
        if (error == EEXIST && is_link(file)) return fail(link_refused_error(file));
        if (error == EEXIST && existing_kept) return ok();
        return fail(error_text(std::error_code(error, std::generic_category())).wrapped("파일을 만들지 못했어요(" + file.string() + "): "));
    }
    // Read and write for the owner whatever the umask took away.
    const bool private_mode = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    const int error = errno;
    ::close(fd);
    if (!private_mode) {
        ::unlink(file.c_str());
        return fail(error_text(std::error_code(error, std::generic_category())).wrapped("파일을 만들지 못했어요(" + file.string() + "): "));
    }
    return ok();
}

}  // namespace

Status create_owner_only_file(const std::filesystem::path& file) { return create(file, true); }

Status create_new_owner_only_file(const std::filesystem::path& file) { return create(file, false); }

bool is_link(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::error_code link_in_the_way_error() { return {ELOOP, std::system_category()}; }

bool is_owner_only(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace pomi::platform
