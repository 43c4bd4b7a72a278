#include "platform/new_file.h"

#include <mutex>
#include <set>
#include <utility>

#include "platform/leftover_files.h"
#include "platform/utf8_path.h"

namespace pomi::platform {
namespace {

constexpr std::string_view kMark = ".part";

// The temporary files this process is writing now: two writers of one name in
// a folder never remove each other's file as a leftover.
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

InProgress& in_progress() {
    static InProgress files;
    return files;
}

}  // namespace

bool is_new_file_temporary(std::string_view file_name, std::string_view name) {
    const std::size_t head = 1 + name.size() + 1;  // ".name."
    return file_name.size() > head + kMark.size() && file_name.starts_with('.') &&
           file_name.substr(1, name.size()) == name && file_name[head - 1] == '.' && file_name.ends_with(kMark);
}

void remove_leftover_temporaries(const std::filesystem::path& folder, std::string_view name) {
    remove_leftover_files(folder, [name](const std::filesystem::path& path) {
        return is_new_file_temporary(path_text(path.filename()), name) && !in_progress().has(path);
    });
}

Result<NewFile> NewFile::create(const std::filesystem::path& folder, std::string_view name) {
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    remove_leftover_temporaries(where, name);
    Result<Made> made = make_temporary(where, name, kMark);
    if (!made) return fail(std::move(made.error()));
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(made->path, ec);
    if (ec) absolute = made->path;
    in_progress().add(absolute);
    return NewFile(std::move(absolute), made->handle);
}

NewFile::NewFile(std::filesystem::path path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}

NewFile::NewFile(NewFile&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, -1)), placed_(other.placed_) {
    other.placed_ = true;  // the moved-from object owns no file
}

NewFile::~NewFile() {
    if (!placed_) discard();
    if (!path_.empty()) in_progress().remove(path_);
}

}  // namespace pomi::platform
