#pragma once
// Files and folders the program makes: always new, never written through a
// link someone placed at their name, and for the user who runs the program
// alone whatever the umask (POSIX: folders rwx------, files rw-------;
// Windows: an access list that names that user only).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "core/src/result.h"

namespace pomi::platform {

// Creates `folder` and every missing folder above it for the owner alone.
// Folders already there are left as they are. The error is the system's.
std::error_code make_private_folders(const std::filesystem::path& folder);

// The same for the program's data folder, with the error "data 폴더를 못
// 만듦: {reason}" of the reason's kind.
Status make_data_folder(const std::filesystem::path& data_folder);

// Makes `folder`, when it is a folder of this user's, for the owner alone
// again (POSIX: rwx------), as an earlier version may have left it open to
// everyone. A link at its name is left as it is and never followed; a folder
// that is missing or another user's is left too. Windows: folders are made
// with the user's own access list, so there is nothing to take back.
void make_folder_private_again(const std::filesystem::path& folder);

// Whether `path` is a folder itself, not a link (or junction) to one.
bool is_plain_folder(const std::filesystem::path& path);

// A file written under a hidden name of its own in a folder (".name.XXXXXX.part"),
// created new, so a file or link already at any name is never opened, and
// given its final name only when it is complete. Every temporary file beside
// its target is one of these: while it exists, no clean-up of leftovers in
// this process removes it, however its folder is spelled (relative, through a
// link, with ".."). Error texts are the system's.
class NewFile {
public:
    // Creates the file in `folder` after removing what an interrupted write of
    // `name` left there (hidden files ".name.*.part" that no NewFile of this
    // process is writing).
    static Result<NewFile> create(const std::filesystem::path& folder, std::string_view name);

    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&&) = delete;
    NewFile(const NewFile&) = delete;
    // Removes the file unless `place` gave it its final name.
    ~NewFile();

    Status write(std::string_view bytes);

    // Closes the file without placing it, for a writer that fills it by its
    // name (SQLite's VACUUM INTO) and flushes it itself; `place` then renames it.
    Status close();

    // Makes the file executable (POSIX: rwxr-xr-x; Windows: nothing to do).
    Status make_executable();

    // Flushes the file to disk and closes it under its temporary name, which
    // the caller now owns: it is no longer removed when this object ends.
    Result<std::filesystem::path> keep();

    // Flushes the file to disk (unless `close` closed it), closes it and
    // renames it to `target` (on the same volume), replacing a file of that
    // name; a link there is replaced itself, never followed. Then flushes the
    // target's folder. On failure the file is removed and `target` is as it was.
    Status place(const std::filesystem::path& target);

    const std::filesystem::path& path() const { return path_; }

private:
    struct Made {
        std::filesystem::path path;
        std::intptr_t handle;
    };
    // The system's part of `create`: the file made new at a name from the
    // pattern ".name.XXXXXX" + mark in `folder`.
    static Result<Made> make_temporary(const std::filesystem::path& folder, std::string_view name,
                                       std::string_view mark);

    NewFile(std::filesystem::path path, std::filesystem::path key, std::intptr_t handle);
    // The system's part of `close`, `keep` and `place`: closes the handle,
    // flushing it to disk first when `flush`.
    Status close_handle(bool flush);
    // The system's part of `make_executable`.
    Status set_executable();
    void discard();

    std::filesystem::path path_;
    std::filesystem::path key_;  // the canonical path this file is registered under
    std::intptr_t handle_;  // a descriptor (POSIX) or a HANDLE (Windows); -1 when closed
    bool placed_ = false;
};

// Whether `file_name` is a temporary name NewFile::create makes for `name`.
bool is_new_file_temporary(std::string_view file_name, std::string_view name);

// Removes the plain files of `folder` with a temporary name of `name` that no
// NewFile of this process is writing: what an interrupted write left.
void remove_leftover_temporaries(const std::filesystem::path& folder, std::string_view name);

// The same for every file name `is_leftover` accepts (a family of names, such
// as the copies of any day's backup): never a folder, a link or a file a
// NewFile of this process is writing.
void remove_leftover_temporaries(const std::filesystem::path& folder,
                                 const std::function<bool(std::string_view file_name)>& is_leftover);

}  // namespace pomi::platform
