#include "platform/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "platform/new_file.h"
#include "platform/error_text.h"
#include "platform/unique_fd.h"

namespace pomi::platform {
namespace {

std::string errno_text() { return error_text(std::error_code(errno, std::system_category())); }

constexpr std::string_view kStagingMark = ".part";

// A new temporary file in `folder` named after `stem`, open for writing.
struct TempFile {
    std::string path;
    int fd = -1;
};

Result<TempFile> make_temp(const std::filesystem::path& folder, const std::string& stem) {
    // The name NewFile gives its temporaries: cleared as a leftover at the next staging.
    std::string pattern = (folder / ("." + stem + ".XXXXXX" + std::string(kStagingMark))).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkostemps(buffer.data(), static_cast<int>(kStagingMark.size()), O_CLOEXEC);
    if (fd < 0) return fail(errno_text());
    return TempFile{std::string(buffer.data()), fd};
}

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

// Copies everything readable from `in` to `out`.
bool copy_all(int in, int out) {
    std::vector<char> chunk(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        if (!write_all(out, chunk.data(), static_cast<std::size_t>(got))) return false;
    }
}

// Finishes a temporary file: flush to disk and close. On failure the file is removed.
Status finish_temp(UniqueFd& fd, const std::string& path) {
    if (::fsync(fd.get()) != 0 || !fd.close()) {
        const std::string text = errno_text();
        ::unlink(path.c_str());
        return fail(text);
    }
    return ok();
}

std::unexpected<Error> fail_and_remove(const std::string& path) {
    const std::string text = errno_text();
    ::unlink(path.c_str());
    return fail(text);
}

}  // namespace

Status sync_folder(const std::filesystem::path& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return fail(errno_text());
    if (::fsync(fd.get()) != 0) return fail(errno_text());
    return ok();
}

Status move_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return fail(errno_text());
    (void)sync_folder(to.parent_path().empty() ? "." : to.parent_path());  // the name is there either way
    return ok();
}

Result<std::filesystem::path> stage_executable(const std::filesystem::path& source,
                                               const std::filesystem::path& folder) {
    UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return fail(errno_text());
    remove_leftover_temporaries(folder, source.filename().string());
    Result<TempFile> temp = make_temp(folder, source.filename().string());
    if (!temp) return fail(temp.error());
    UniqueFd out(temp->fd);
    if (!copy_all(in.get(), out.get())) return fail_and_remove(temp->path);
    if (::fchmod(out.get(), 0755) != 0) return fail_and_remove(temp->path);
    if (Status done = finish_temp(out, temp->path); !done) return fail(done.error());
    return std::filesystem::path(temp->path);
}

}  // namespace pomi::platform
