#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "platform/error_text.h"
#include "platform/new_file.h"
#include "platform/unique_fd.h"

namespace pomi::platform {

namespace {

constexpr const char* kNoLockText = "한 번만 켜지게 하는 잠금 파일을 만들지 못했어요.";

// What trying one lock file came to.
struct Attempt {
    enum Outcome { Held, HeldByOther, NotMade, Failed } outcome;
    int fd = -1;     // the held descriptor
    int error = 0;   // why not, for NotMade and Failed (0: not a plain file)
};

// Why the attempt failed, in the system's or this program's words.
Error attempt_error(const Attempt& attempt) {
    if (attempt.error == 0) return described_error(ErrorKind::NotAFile, "");
    return error_text(std::error_code(attempt.error, std::generic_category()));
}

// Why no lock was taken: a line "<path>: <reason>" for each file tried, of
// the kind of the last reason.
struct Reasons {
    std::string lines;
    ErrorKind kind = ErrorKind::Other;

    void add(const std::filesystem::path& path, const Error& reason) {
        lines += '\n' + path.string() + ": " + reason.text();
        kind = reason.kind();
    }
    void add(const std::filesystem::path& path, const Attempt& attempt) { add(path, attempt_error(attempt)); }
    Error error() const { return Error(kind, kNoLockText + lines); }
};

// Opens the lock file at `path`, made when missing, and tries to lock it.
Attempt lock_file(const std::filesystem::path& path) {
    // Read-only is enough for flock, so a file an earlier start made under a
    // strict umask still opens. No link is followed: in the shared temporary
    // folder another user could plant one. Never waiting: a pipe at the name
    // would keep a read-only open waiting for a writer forever.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
                       S_IRUSR | S_IWUSR));
    if (fd.get() < 0) {
        const int err = errno;
        struct stat st {};
        // A file that is there and cannot be opened is not a place to pass over.
        const bool there = ::lstat(path.c_str(), &st) == 0;
        return Attempt{there ? Attempt::Failed : Attempt::NotMade, -1, err};
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Attempt{Attempt::Failed, -1, errno};
    if (!S_ISREG(st.st_mode)) return Attempt{Attempt::Failed, -1, 0};
    // Another user's file at our name: its owner could hold the lock for good.
    if (st.st_uid != ::geteuid()) return Attempt{Attempt::Failed, -1, EPERM};
    if ((st.st_mode & 0777) != (S_IRUSR | S_IWUSR)) (void)::fchmod(fd.get(), S_IRUSR | S_IWUSR);  // the umask took or gave bits
    int rc;
    do {
        rc = ::flock(fd.get(), LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        const int held = fd.get();
        (void)fd.release();
        return Attempt{Attempt::Held, held, 0};
    }
    if (errno == EWOULDBLOCK) return Attempt{Attempt::HeldByOther, -1, 0};
    return Attempt{Attempt::Failed, -1, errno};
}

// What this process holds: the session's and the data folder's locks, and its ending mark.
int held_session = -1;
int held_data = -1;
int held_ending = -1;

void close_held(int& fd) {
    if (fd >= 0) ::close(fd);  // closing the only descriptor of the open file drops its flock
    fd = -1;
}

// True when another process holds the lock on the file at `path`; a file
// that is not there is held by nobody (and is not made). Free: let go at once.
bool held_elsewhere(const std::filesystem::path& path) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return false;
    int rc;
    do {
        rc = ::flock(fd.get(), LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc != 0 && errno == EWOULDBLOCK;
}

}  // namespace

std::vector<std::filesystem::path> instance_lock_paths() {
    std::vector<std::filesystem::path> paths;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        paths.push_back(std::filesystem::path(runtime) / "Local-PomiParking2.lock");
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec || tmp.empty()) tmp = "/tmp";
    paths.push_back(tmp / ("Local-PomiParking2-" + std::to_string(::getuid()) + ".lock"));
    return paths;
}

Result<bool> try_single_instance(const std::filesystem::path& data_folder) {
    Reasons reasons;
    std::optional<UniqueFd> session;
    for (const std::filesystem::path& path : instance_lock_paths()) {
        const Attempt attempt = lock_file(path);
        if (attempt.outcome == Attempt::HeldByOther) return false;
        if (attempt.outcome == Attempt::Held) {
            session.emplace(attempt.fd);
            break;
        }
        reasons.add(path, attempt);
        if (attempt.outcome == Attempt::Failed) return fail(reasons.error());
    }
    if (!session) return fail(reasons.error());

    if (Status made = make_data_folder(data_folder); !made) return fail(std::move(made.error()));
    const std::filesystem::path data_lock = data_folder / kDataFolderLockName;
    const Attempt attempt = lock_file(data_lock);
    if (attempt.outcome == Attempt::HeldByOther) return false;  // the session lock goes with `session`
    if (attempt.outcome != Attempt::Held) {
        reasons.add(data_lock, attempt);
        return fail(reasons.error());
    }
    // Both held until release_single_instance or the end of the process.
    held_session = session->release();
    held_data = attempt.fd;
    return true;
}

void release_single_instance() {
    close_held(held_data);
    close_held(held_session);
}

Status hold_ending_mark(const std::filesystem::path& data_folder) {
    if (held_ending >= 0) return ok();
    const std::filesystem::path path = data_folder / kEndingLockName;
    const Attempt attempt = lock_file(path);
    if (attempt.outcome == Attempt::Held) {
        held_ending = attempt.fd;
        return ok();
    }
    Reasons reasons;
    if (attempt.outcome == Attempt::HeldByOther)
        reasons.add(path, error_text(std::error_code(EWOULDBLOCK, std::generic_category())));
    else
        reasons.add(path, attempt);
    return fail(Error(reasons.kind, "끝나는 중이라는 표시를 하지 못했어요." + reasons.lines));
}

void drop_ending_mark() { close_held(held_ending); }

bool ending_mark_held() { return held_ending >= 0; }

bool another_copy_ending(const std::filesystem::path& data_folder) {
    if (ending_mark_held()) return false;  // this process's own mark
    return held_elsewhere(data_folder / kEndingLockName);
}

bool another_copy_running(const std::filesystem::path& data_folder) {
    if (held_data >= 0) return false;  // this process's own lock
    return held_elsewhere(data_folder / kDataFolderLockName);
}

}  // namespace pomi::platform
