#include "app/startup.h"

#include <algorithm>
#include <string_view>

#include "store/file_version.h"
#include "platform/utf8_path.h"

namespace pomi {

bool has_updated_flag(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), std::string_view(kUpdatedFlag)) != args.end();
}

Result<bool> acquire_with_retry(bool updated, const std::function<Result<bool>()>& acquire,
                                const std::function<void(std::chrono::milliseconds)>& pause) {
    Result<bool> held = acquire();
    // Only a lock held by another copy is worth waiting for; an error stays an error.
    for (int retry = 0; updated && held && !*held && retry < 40; ++retry) {
        pause(std::chrono::milliseconds(500));
        held = acquire();
    }
    return held;
}

std::filesystem::path data_folder_beside(const std::optional<std::filesystem::path>& executable) {
    if (executable && executable->has_parent_path()) return executable->parent_path() / "data";
    return "data";
}

std::filesystem::path shots_folder_of(const std::filesystem::path& data_folder) {
    if (data_folder.has_parent_path()) return data_folder.parent_path() / "shots";
    return "shots";
}

std::string store_open_failure_text(const std::string& error, const std::filesystem::path& data_folder) {
    // A file held by another program, or one this program must not change,
    // is sound: the backups are no help there.
    if (is_sound_file_refusal(error)) return "기록 파일을 열지 못했어요.\n" + error;
    // The daily copies lie in the "backup" folder of the data folder.
    return "기록 파일을 열지 못했어요.\n" + error + "\n\n" + platform::path_text(data_folder / "backup") +
           " 에 매일 사본이 있어요.";
}

std::string window_failure_text(const std::string& error) {
    return "화면을 띄우지 못했어요(그래픽 드라이버 확인).\n" + error;
}

}  // namespace pomi
