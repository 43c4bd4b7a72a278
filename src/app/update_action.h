#pragma once
// Applying a downloaded update: the shell's handler of Action::ApplyUpdate.
#include "app/app.h"

namespace pomi {

// With an offer waiting and no dialog open: a time-stamped backup of the
// database on this thread (a failed backup stops here with an error toast),
// then the App's apply_update service. Its failure becomes an error toast and
// the offer keeps waiting; on success the audit row "업데이트" (from the
// running version to the offer's) is written and the window is asked to close
// at the end of the frame, leaving the lock to the new program.
void apply_waiting_update(App& app);

inline constexpr const char* kCloseDialogFirstText = "열린 창을 닫고 다시 눌러 주세요";
inline constexpr const char* kNoInstallServiceText = "업데이트를 설치할 수 없어요";

}  // namespace pomi
