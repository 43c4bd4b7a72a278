#include "platform/folder_changes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/vfs.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <system_error>
#include <unordered_map>

#include "platform/unique_fd.h"

namespace pomi::platform {
namespace {

// File systems whose every change of a name is made by this machine's kernel,
// which tells its watches before the change returns. On a network share or a
// user-space file system another machine or process can rename a file without
// any watch hearing of it.
bool local_file_system(const std::filesystem::path& folder) {
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0xEF53UL:      // ext2, ext3, ext4
        case 0x58465342UL:  // XFS
        case 0x9123683EUL:  // Btrfs
        case 0xF2F52010UL:  // F2FS
        case 0x01021994UL:  // tmpfs
            return true;
        default:
            return false;
    }
}

constexpr std::uint32_t kNameChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

}  // namespace

// An inotify watch on the folder's names and on the name of each folder on the
// way to it (a folder above renamed or replaced takes the folder's files away
// as surely as a rename in it), and the mount table: a file system mounted
// over any of them hides the file without a name changing. The kernel queues
// each change before the call that made it returns, so a change made before a
// look is always seen by that look.
struct FolderChanges::Watch {
    int names = -1;   // the inotify queue
    int mounts = -1;  // /proc/self/mountinfo
    // By watch descriptor: the name in that folder that leads on to the
    // watched folder; empty for the watched folder itself, where every name counts.
    std::unordered_map<int, std::string> leads_on;
    bool lost = false;  // a watch ended or the queue failed: every look says "may have changed"

    explicit Watch(const std::filesystem::path& folder) {
        // A path through a link can change where it leads without any name on
        // it changing; such a folder and any other that cannot be told are
        // not watched, and always "may have changed".
        std::error_code ec;
        const std::filesystem::path real = std::filesystem::canonical(folder, ec);
        if (ec || real != folder || !local_file_system(real)) return;
        UniqueFd queue(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        UniqueFd table(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
        if (queue.get() < 0 || table.get() < 0) return;
        const int own = ::inotify_add_watch(queue.get(), real.c_str(), kNameChanges | IN_DELETE_SELF | IN_MOVE_SELF);
        if (own < 0) return;
        leads_on[own] = "";
        for (std::filesystem::path at = real; at.has_relative_path(); at = at.parent_path()) {
            const int above = ::inotify_add_watch(queue.get(), at.parent_path().c_str(), kNameChanges);
            if (above < 0) {
                leads_on.clear();
                return;
            }
            leads_on[above] = at.filename().string();
        }
        names = queue.release();
        mounts = table.release();
    }

    ~Watch() {
        if (names >= 0) ::close(names);
        if (mounts >= 0) ::close(mounts);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    bool watching() const { return names >= 0 && !lost; }

    // One call in the common case: whether the mount table changed since the
    // last look (each look starts the next) and whether a name change waits.
    struct Pending {
        bool mounts = true;
        bool names = true;
    };
    Pending pending() const {
        pollfd asked[] = {{names, POLLIN, 0}, {mounts, POLLPRI, 0}};
        if (::poll(asked, 2, 0) < 0) return {};
        return {asked[1].revents != 0, asked[0].revents != 0};
    }

    // Reads every queued change; whether one of them counts.
    bool names_changed() {
        bool changed = false;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(names, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && errno == EAGAIN) return changed;
            if (got <= 0) {
                lost = true;
                return true;
            }
            for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                const char* name = buffer + at + sizeof event;
                at += sizeof event + event.len;
                if ((event.mask & (IN_IGNORED | IN_UNMOUNT)) != 0) lost = true;
                if ((event.mask & (IN_IGNORED | IN_UNMOUNT | IN_Q_OVERFLOW)) != 0) {
                    changed = true;
                    continue;
                }
                const auto leads = leads_on.find(event.wd);
                if (leads == leads_on.end()) continue;
                if (leads->second.empty() || (event.len > 0 && leads->second == name)) changed = true;
            }
        }
    }
};

FolderChanges::FolderChanges(const std::filesystem::path& folder) : watch_(std::make_unique<Watch>(folder)) {}

FolderChanges::~FolderChanges() = default;

bool FolderChanges::may_have_changed() {
    if (!watch_->watching()) return true;
    const Watch::Pending pending = watch_->pending();
    if (!pending.names) return pending.mounts;
    const bool renamed = watch_->names_changed();
    return pending.mounts || renamed || !watch_->watching();
}

}  // namespace pomi::platform
