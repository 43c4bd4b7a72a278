#include "app/startup.h"

#include <algorithm>
#include <string_view>

#include "store/file_version.h"
#include "platform/error_text.h"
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

namespace {

bool says(std::string_view error, platform::ErrorKind kind) {
    return error.find(platform::error_kind_text(kind)) != std::string_view::npos;
}

}  // namespace

std::string store_open_failure_text(const std::string& error, const std::filesystem::path& data_folder) {
    const std::string head = "기록 파일을 열지 못했어요.\n" + error;
    // A file held by another program, or one this program must not change,
    // is sound: the backups are no help there. Nor with a full disk, a link
    // at a side file's name or a path too long, whose texts say what to do.
    if (is_sound_file_refusal(error) || says(error, platform::ErrorKind::DiskFull) ||
        says(error, platform::ErrorKind::LinkInTheWay) || says(error, platform::ErrorKind::NameTooLong))
        return head;
    // A folder or file this account cannot write: the file is sound where it is.
    if (says(error, platform::ErrorKind::NoPermission) || says(error, platform::ErrorKind::ReadOnly))
        return head + "\n\n" + kUnwritableFolderAdvice + " (" + platform::path_text(data_folder) + ")";
    // The daily copies lie in the "backup" folder of the data folder.
    return head + "\n\n" + platform::path_text(data_folder / "backup") + " 에 매일 사본이 있어요.";
}

std::string window_failure_text(const std::string& error) {
    return "화면을 띄우지 못했어요(그래픽 드라이버 확인).\n" + error;
}

}  // namespace pomi
