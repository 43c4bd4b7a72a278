#include "online/update_install.h"

#include <system_error>

#include "online/guarded.h"
#include "online/remove_file.h"
#include "online/signature.h"
#include "platform/durable_file.h"
#include "platform/process_start.h"

namespace pomi {
namespace {

namespace fs = std::filesystem;

// Keeps the running file's contents under `old` without moving it away: a
// second name for the same file, or a copy where the folder has no links.
std::error_code keep_old_copy(const fs::path& executable, const fs::path& old) {
    remove_file_only(old);
    std::error_code linked;
    fs::create_hard_link(executable, old, linked);
    if (!linked) return {};
    std::error_code copied;
    fs::copy_file(executable, old, copied);
    return copied ? linked : std::error_code{};
}

Status install(const UpdateOffer& offer, const std::optional<fs::path>& executable) {
    if (!executable) return fail("실행 파일 위치를 알 수 없어요");
    const fs::path folder = executable->parent_path();
    const fs::path old = folder / kOldExecutableName;
    std::error_code ignored;

    const Result<fs::path> staged = platform::stage_executable(offer.path, folder);
    if (!staged) return fail("새 판을 두지 못했어요(되돌림): " + staged.error());
    // The copy that will run is checked against what the update check verified:
    // a file replaced in the folder `update` since then is never installed.
    const std::optional<FileDigest> digest = digest_of_file(*staged);
    if (!digest || offer.sha256.empty() || digest->sha256 != offer.sha256 || digest->size != offer.size) {
        fs::remove(*staged, ignored);
        return fail(kChangedSinceCheckText);
    }

    if (const std::error_code kept = keep_old_copy(*executable, old); kept) {
        fs::remove(*staged, ignored);
        return fail("지금 파일을 옮기지 못했어요: " + kept.message());
    }

    std::error_code placed;
    fs::rename(*staged, *executable, placed);
    if (placed) {
        fs::remove(*staged, ignored);
        fs::remove(old, ignored);
        return fail("새 판을 두지 못했어요(되돌림): " + placed.message());
    }
    (void)platform::sync_folder(folder);

    if (Status started = platform::start_process(*executable, {"--updated"}); !started) {
        fs::rename(old, *executable, ignored);
        (void)platform::sync_folder(folder);
        return fail("새 판을 켜지 못했어요: " + started.error());
    }
    return ok();
}

}  // namespace

Status apply_update(const UpdateOffer& offer, const std::optional<fs::path>& executable) {
    return guarded([&] { return install(offer, executable); }, [](std::string text) -> Status { return fail(text); });
}

}  // namespace pomi
