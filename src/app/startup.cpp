#include "app/startup.h"

#include <algorithm>
#include <string_view>

#include "platform/utf8_path.h"

namespace pomi {

bool has_updated_flag(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), std::string_view(kUpdatedFlag)) != args.end();
}

Result<bool> acquire_with_retry(bool updated, const std::function<Result<bool>()>& acquire,
                                const std::function<bool()>& old_copy_ending,
                                const std::function<void(std::chrono::milliseconds)>& pause) {
    if (!updated) {
        while (old_copy_ending()) pause(std::chrono::milliseconds(500));
        return acquire();
    }
    Result<bool> held = acquire();
    // Only a lock held by another copy is worth waiting for; an error stays an
    // error. An ending copy lets go of the lock whatever the machine's pace:
    // those waits are not counted, and a lock it has let go of is used only
    // once it has ended (until then it still runs the program file the
    // start-up clears away).
    for (int retries = 0; held;) {
        const bool ending = old_copy_ending();
        if (*held && !ending) break;
        if (!*held && !ending && retries++ == 40) break;
        pause(std::chrono::milliseconds(500));
        if (!*held) held = acquire();
    }
    return held;
}

void wait_for_successor(const std::function<bool()>& successor_holds_lock,
                        const std::function<void(std::chrono::milliseconds)>& pause,
                        std::chrono::milliseconds limit) {
    constexpr std::chrono::milliseconds kStep{100};
    for (std::chrono::milliseconds waited{0}; waited < limit && !successor_holds_lock(); waited += kStep) pause(kStep);
}

std::filesystem::path data_folder_beside(const std::optional<std::filesystem::path>& executable) {
    if (executable && executable->has_parent_path()) return executable->parent_path() / "data";
    return "data";
}

std::filesystem::path shots_folder_of(const std::filesystem::path& data_folder) {
    if (data_folder.has_parent_path()) return data_folder.parent_path() / "shots";
    return "shots";
}

StoreOpenAdvice store_open_advice(ErrorKind kind) {
    switch (kind) {
        // A file held by another program, or one this program must not
        // change, is sound: the backups are no help there. Nor with a full
        // disk, a link or a folder at a file's name, a file at a folder's
        // name, a path too long or a move between two disks, whose texts
        // say what to do.
        case ErrorKind::InUse:
        case ErrorKind::ForeignFile:
        case ErrorKind::NewerFile:
        case ErrorKind::DiskFull:
        case ErrorKind::LinkInTheWay:
        case ErrorKind::NameTooLong:
        case ErrorKind::OtherDisk:
        case ErrorKind::NotAFile:
        case ErrorKind::NotAFolder:
        case ErrorKind::NotTheFileOpened: return StoreOpenAdvice::None;
        // A folder or file this account cannot write: the file is sound where it is.
        case ErrorKind::NoPermission:
        case ErrorKind::ReadOnly: return StoreOpenAdvice::MoveFolder;
        case ErrorKind::NotFound:
        case ErrorKind::NotAProgram:
        case ErrorKind::TimedOut:
        case ErrorKind::ConnectionClosed:
        case ErrorKind::NoConnection:
        case ErrorKind::DiskError:
        case ErrorKind::Damaged:
        case ErrorKind::Other: break;
    }
    return StoreOpenAdvice::Backups;
}

namespace {

std::string move_folder_advice(const std::filesystem::path& data_folder) {
    return std::string("\n\n") + kUnwritableFolderAdvice + " (" + platform::path_text(data_folder) + ")";
}

}  // namespace

std::string lock_failure_text(const Error& error, const std::filesystem::path& data_folder) {
    if (store_open_advice(error.kind()) == StoreOpenAdvice::MoveFolder)
        return error.text() + move_folder_advice(data_folder);
    return error.text();
}

std::string store_open_failure_text(const Error& error, const std::filesystem::path& data_folder) {
    const std::string head = "기록 파일을 열지 못했어요.\n" + error.text();
    switch (store_open_advice(error.kind())) {
        case StoreOpenAdvice::None: return head;
        case StoreOpenAdvice::MoveFolder: return head + move_folder_advice(data_folder);
        case StoreOpenAdvice::Backups: break;
    }
    // The daily copies lie in the "backup" folder of the data folder.
    return head + "\n\n" + platform::path_text(data_folder / "backup") + " 에 매일 사본이 있어요.";
}

std::string window_failure_text(const std::string& error) {
    return "화면을 띄우지 못했어요(그래픽 드라이버 확인).\n" + error;
}

}  // namespace pomi
