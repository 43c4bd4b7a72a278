/*
 * Keeps a text in the data folder that one copy of the program leaves and a later copy shows.
 * leave_notice adds new text after any earlier text and rewrites the whole file, and
 * read_left_notice reads it back up to the limit. show_left_notice puts the text into the UI, and
 * dismiss_left_notice removes it from both the UI and the folder. hand_end_text_to_new_copy
 * decides whether the ending text goes to the file or stays for this copy to show.
 */
#include "app/left_notice.h"

#include <system_error>
#include <utility>

#include "app/app.h"
#include "platform/durable_file.h"
#include "platform/plain_file.h"

namespace pomi {
namespace {

// Far more than a worker's failures at the end ever come to.
constexpr std::uintmax_t kNoticeLimit = 64 * 1024;

}  // namespace

Status leave_notice(const std::filesystem::path& data_folder, std::string_view text) {
    std::string whole;
    // The earlier text is kept only if it, a newline and the new text fit the limit: 60000 earlier
    // bytes plus 6000 new ones come to 66001, past 65536, so only the new text is written.
    if (const std::optional<std::string> earlier = read_left_notice(data_folder);
        earlier && earlier->size() + 1 + text.size() <= kNoticeLimit)
        whole = *earlier + "\n";
    whole += text;
    return platform::write_file_replacing(data_folder / kLeftNoticeName, whole);
}

std::optional<std::string> read_left_notice(const std::filesystem::path& data_folder) {
    std::string text;
    const Result<bool> read =
        platform::read_plain_file(data_folder / kLeftNoticeName, kNoticeLimit, [&](std::string_view piece) {
            text += piece;
            return ok();
        });
    // A failed read, a false answer from the reader, or an empty file all mean there is no notice.
    if (!read || !*read || text.empty()) return std::nullopt;
    return text;
}

std::optional<std::string> hand_end_text_to_new_copy(const std::optional<std::string>& left, bool handing_over,
                                                     const std::filesystem::path& data_folder) {
    if (!left || !handing_over) return left;
    // Once the file is written the waiting copy shows the text, so this copy shows nothing; if the
    // write fails, the text stays here.
    if (leave_notice(data_folder, *left)) return std::nullopt;
    return left;
}

void show_left_notice(App& app) {
    // Only the lines in view are drawn: the whole file's text can be kept.
    if (std::optional<std::string> notice = read_left_notice(app.store.data_dir()))
        app.ui.notice = WrappedText(std::move(*notice), kNoticeLimit);
}

void dismiss_left_notice(App& app) {
    if (!app.ui.notice) return;
    app.ui.notice.reset();
    // A file that is already gone, or cannot be removed, is ignored: the notice has left the
    // screen either way.
    std::error_code ignored;
    std::filesystem::remove(app.store.data_dir() / kLeftNoticeName, ignored);
}

}  // namespace pomi
