#include "platform/durable_file.h"

#include "platform/new_file.h"
#include "platform/utf8_path.h"

namespace pomi::platform {

Status write_file_replacing(const std::filesystem::path& target, std::string_view bytes) {
    Result<NewFile> file = NewFile::create(target.parent_path(), path_text(target.filename()));
    if (!file) return fail(std::move(file.error()));
    if (Status wrote = file->write(bytes); !wrote) return wrote;
    return file->place(target);
}

}  // namespace pomi::platform
