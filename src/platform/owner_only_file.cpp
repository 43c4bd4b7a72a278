/*
 * Builds the LinkInTheWay error that both platforms' file creation returns, naming the refused
 * path.
 */
#include "platform/owner_only_file.h"

#include "platform/utf8_path.h"

namespace pomi::platform {

Error link_refused_error(const std::filesystem::path& file) {
    return Error(ErrorKind::LinkInTheWay, "파일 자리에 링크가 있어서 쓰지 않았어요: " + path_text(file));
}

}  // namespace pomi::platform
