#include "online/update_install.h"

#include <system_error>

#include "online/guarded.h"
#include "online/remove_file.h"
#include "online/signature.h"
#include "platform/error_text.h"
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

// Keeps the running version under `old`. KeepBeside: the executable's name
// keeps it too; MoveAside: its name is free afterwards.
Status set_old_aside(const fs::path& executable, const fs::path& old, platform::ExecutableSwap swap) {
    if (swap == platform::ExecutableSwap::MoveAside) return platform::move_replacing(executable, old);
    if (const std::error_code kept = keep_old_copy(executable, old); kept) return fail(platform::error_text(kept));
    return ok();
}

Status install(const UpdateOffer& offer, const std::optional<fs::path>& executable, platform::ExecutableSwap swap) {
    if (!executable) return refuse(kNoExecutablePathText);
    const fs::path folder = executable->parent_path();
    const fs::path old = folder / kOldExecutableName;
    std::error_code ignored;

    // One byte past the verified size is enough to see a longer file: nothing
    // at the waiting file's name is ever copied to its end.
    const Result<std::optional<fs::path>> staging = platform::stage_executable(offer.path, folder, offer.size + 1);
    if (!staging) return fail(staging.error().wrapped("새 판을 두지 못했어요(되돌림): "));
    // A link, a pipe or a device at that name is not the file the check verified.
    if (!*staging) return refuse(kChangedSinceCheckText);
    const fs::path staged = **staging;
    // The copy that will run is checked against what the update check verified:
    // a file replaced in the folder `update` since then is never installed.
    const std::optional<FileDigest> digest = digest_of_file(staged);
    if (!digest || offer.sha256.empty() || digest->sha256 != offer.sha256 || digest->size != offer.size) {
        fs::remove(staged, ignored);
        return refuse(kChangedSinceCheckText);
    }

    if (Status kept = set_old_aside(*executable, old, swap); !kept) {
        fs::remove(staged, ignored);
        return fail(kept.error().wrapped("지금 파일을 옮기지 못했어요: "));
    }

    // From here on a name that is empty (the running file moved aside) gets it back on every failure.
    if (Status placed = platform::move_replacing(staged, *executable); !placed) {
        fs::remove(staged, ignored);
        if (swap == platform::ExecutableSwap::MoveAside) (void)platform::move_replacing(old, *executable);
        else fs::remove(old, ignored);
        return fail(placed.error().wrapped("새 판을 두지 못했어요(되돌림): "));
    }

    if (Status started = platform::start_process(*executable, {"--updated"}); !started) {
        // The new file did not start, so nothing holds it: the running version takes its name back.
        (void)platform::move_replacing(old, *executable);
        return fail(started.error().wrapped("새 판을 켜지 못했어요: "));
    }
    return ok();
}

}  // namespace

Status apply_update(const UpdateOffer& offer, const std::optional<fs::path>& executable,
                    platform::ExecutableSwap swap) {
    return guarded([&] { return install(offer, executable, swap); },
                   [](std::string text) -> Status { return refuse(std::move(text)); });
}

}  // namespace pomi
