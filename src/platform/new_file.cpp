/*
 * Holds the portable half of NewFile. create first clears leftovers, then lets the system half
 * make the file, then registers the file's canonical path in a process-wide set. Leftover clean-up
 * checks that set, so no writer's open file is taken for a leftover. keep and place hand the file
 * to the caller. Otherwise the destructor removes the file, and it always takes the path out of
 * the set. The free remove_leftover_temporaries matches names shaped like ".name.XXXXXX.part" and
 * checks the same set.
 */
#include "platform/new_file.h"

#include <mutex>
#include <set>
#include <utility>

#include "platform/durable_file.h"
#include "platform/error_text.h"
#include "platform/leftover_files.h"
#include "platform/utf8_path.h"

namespace pomi::platform {
namespace {

// Every temporary name ends in this mark: make_temporary puts it after the unique part, and
// is_new_file_temporary looks for it.
constexpr std::string_view kMark = ".part";

// The temporary files this process is writing now, by canonical path: two
// writers in one folder never remove each other's file as a leftover, also
// when they name the folder differently.
class InProgress {
public:
    void add(const std::filesystem::path& p) {
        std::lock_guard lock(mutex_);
        paths_.insert(p);
    }
    void remove(const std::filesystem::path& p) {
        std::lock_guard lock(mutex_);
        paths_.erase(p);
    }
    bool has(const std::filesystem::path& p) {
        std::lock_guard lock(mutex_);
        return paths_.contains(p);
    }

private:
    std::mutex mutex_;
    std::set<std::filesystem::path> paths_;
};

// The function-local static is built on the first call, and only once even when threads race to
// that call.
InProgress& in_progress() {
    static InProgress files;
    return files;
}

// One spelling for every way of naming a file: absolute, without ".", ".."
// or links in its folders. A path that cannot be resolved keeps its absolute form.
std::filesystem::path canonical_key(const std::filesystem::path& path) {
    std::error_code ec;
    // weakly_canonical resolves the part of the path that exists and appends the rest as written,
    // so a file that is not there yet, or no longer, still gets a key.
    std::filesystem::path key = std::filesystem::weakly_canonical(path, ec);
    if (!ec) return key;
    key = std::filesystem::absolute(path, ec);
    return ec ? path : key;
}

}  // namespace

Status make_data_folder(const std::filesystem::path& data_folder) {
    if (const std::error_code ec = make_private_folders(data_folder))
        return fail(error_text(ec).wrapped("data 폴더를 못 만듦: "));
    return ok();
}

bool is_new_file_temporary(std::string_view file_name, std::string_view name) {
    // For name "db", head is 4. ".db.a1b2c3.part" (15 chars) passes: it is longer than 4 + 5,
    // starts ".db", has '.' at index 3 and ends in ".part". ".db..part" (9 chars) fails because it
    // leaves no room for the unique part.
    const std::size_t head = 1 + name.size() + 1;  // ".name."
    return file_name.size() > head + kMark.size() && file_name.starts_with('.') &&
           file_name.substr(1, name.size()) == name && file_name[head - 1] == '.' && file_name.ends_with(kMark);
}

void remove_leftover_temporaries(const std::filesystem::path& folder, std::string_view name) {
    remove_leftover_temporaries(folder, [name](std::string_view file_name) { return is_new_file_temporary(file_name, name); });
}

void remove_leftover_temporaries(const std::filesystem::path& folder,
                                 const std::function<bool(std::string_view file_name)>& is_leftover) {
    const std::filesystem::path canonical_folder = canonical_key(folder);
    // Both sides of the comparison are canonical: the folder is resolved once here and each file's
    // key at create, so "data/x" and "./data/../data/x" meet in the set.
    remove_leftover_files(folder, [&](const std::filesystem::path& path) {
        const std::filesystem::path name = path.filename();
        return is_leftover(path_text(name)) && !in_progress().has(canonical_folder / name);
    });
}

Result<NewFile> NewFile::create(const std::filesystem::path& folder, std::string_view name) {
    // An empty folder means the current one; using "." keeps folder / name a usable path for the
    // system calls.
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    // Clean-up runs before the new file exists, so it cannot remove it; files that other NewFiles
    // of this process are writing stay, because they are registered.
    remove_leftover_temporaries(where, name);
    Result<Made> made = make_temporary(where, name, kMark);
    if (!made) return fail(std::move(made.error()));
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(made->path, ec);
    // When absolute fails, the path as made is kept, which still names the file for discard.
    if (ec) absolute = made->path;
    std::filesystem::path key = canonical_key(absolute);
    in_progress().add(key);
    return NewFile(std::move(absolute), std::move(key), made->handle);
}

NewFile::NewFile(std::filesystem::path path, std::filesystem::path key, std::intptr_t handle)
    : path_(std::move(path)), key_(std::move(key)), handle_(handle) {}

NewFile::NewFile(NewFile&& other) noexcept
    : path_(std::move(other.path_)),
      key_(std::move(other.key_)),
      handle_(std::exchange(other.handle_, -1)),
      placed_(other.placed_) {
    other.placed_ = true;  // the moved-from object owns no file
    other.path_.clear();
    other.key_.clear();
}

NewFile::~NewFile() {
    if (!placed_) discard();
    // The key is removed from the set whether or not the file was placed; a moved-from object has
    // an empty key and skips this.
    if (!key_.empty()) in_progress().remove(key_);
}

Status NewFile::close() {
    // A handle already set to -1, by close or by any earlier close_handle, means there is nothing
    // left to close, so a second call returns ok.
    if (handle_ == -1) return ok();
    return close_handle(false);
}

Status NewFile::make_executable() {
    if (handle_ == -1) return fail(error_text(std::make_error_code(std::errc::bad_file_descriptor)));
    return set_executable();
}

Result<std::filesystem::path> NewFile::keep() {
    if (handle_ != -1) {
        // When the flush or close fails, placed_ stays false, so the destructor removes the file.
        if (Status closed = close_handle(true); !closed) return fail(std::move(closed.error()));
    }
    placed_ = true;  // the caller's file from now on
    return path_;
}

Status NewFile::place(const std::filesystem::path& target) {
    if (handle_ != -1) {
        if (Status closed = close_handle(true); !closed) return closed;  // the destructor removes the file
    }
    // A failed rename also leaves placed_ false; discard then unlinks the file under its temporary
    // name.
    if (Status moved = move_replacing(path_, target); !moved) return moved;
    placed_ = true;
    return ok();
}

}  // namespace pomi::platform
