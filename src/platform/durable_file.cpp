/*
 * Builds the two portable ways of producing a finished file on top of NewFile. Each creates a
 * temporary file and fills it. Then it either places the file over the target, or marks it
 * executable and keeps it. Any failure before place or keep returns early.
 */
#include "platform/durable_file.h"

#include "platform/new_file.h"
#include "platform/plain_file.h"
#include "platform/utf8_path.h"

namespace pomi::platform {

Status write_file_replacing(const std::filesystem::path& target, std::string_view bytes) {
    // The temporary file is made in the target's own folder, so the final rename stays in one
    // folder on one disk.
    Result<NewFile> file = NewFile::create(target.parent_path(), path_text(target.filename()));
    if (!file) return fail(std::move(file.error()));
    if (Status wrote = file->write(bytes); !wrote) return wrote;
    return file->place(target);
}

Result<std::optional<std::filesystem::path>> stage_executable(const std::filesystem::path& source,
                                                              const std::filesystem::path& folder,
                                                              std::uintmax_t limit) {
    Result<NewFile> file = NewFile::create(folder, path_text(source.filename()));
    if (!file) return fail(std::move(file.error()));
    // Each piece that is read goes straight into the temporary file. The result is false, not an
    // error, when the source is not a plain file.
    const Result<bool> copied = read_plain_file(source, limit, [&](std::string_view piece) { return file->write(piece); });
    if (!copied) return fail(copied.error());
    if (!*copied) return std::nullopt;  // the destructor removes the empty copy
    if (Status executable = file->make_executable(); !executable) return fail(std::move(executable.error()));
    // After keep, the file's path belongs to the caller, who must remove the file.
    Result<std::filesystem::path> kept = file->keep();
    if (!kept) return fail(std::move(kept.error()));
    return std::optional<std::filesystem::path>(std::move(*kept));
}

}  // namespace pomi::platform
