#include "app/left_notice.h"

#include <algorithm>
#include <system_error>

#include "app/app.h"
#include "platform/durable_file.h"
#include "platform/plain_file.h"

namespace pomi {
namespace {

// Far more than a worker's failures at the end ever come to.
constexpr std::uintmax_t kNoticeLimit = 64 * 1024;

}  // namespace

Status leave_notice(const std::filesystem::path& data_folder, std::string_view text) {
    return platform::write_file_replacing(data_folder / kLeftNoticeName, text);
}

std::optional<std::string> take_left_notice(const std::filesystem::path& data_folder) {
    const std::filesystem::path file = data_folder / kLeftNoticeName;
    std::string text;
    const Result<bool> read = platform::read_plain_file(file, kNoticeLimit, [&](std::string_view piece) {
        text += piece;
        return ok();
    });
    if (!read || !*read) return std::nullopt;
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::string> hand_end_text_to_new_copy(const std::optional<std::string>& left, bool handing_over,
                                                     const std::filesystem::path& data_folder) {
    if (!left || !handing_over) return left;
    if (leave_notice(data_folder, *left)) return std::nullopt;
    return left;
}

void show_left_notice(App& app, const std::string& notice) {
    // The banner is one line: the notice's lines follow each other in it.
    std::string line = notice;
    for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at))
        line.replace(at, 1, " · ");
    app.ui.banner = app.ui.banner ? line + " · " + *app.ui.banner : line;
}

}  // namespace pomi
