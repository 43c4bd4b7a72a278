#pragma once
// Putting a verified update in place of the running program and starting it.
#include <filesystem>
#include <optional>

#include "core/src/result.h"
#include "online/online_types.h"
#include "platform/durable_file.h"

namespace pomi {

// The install's refusal of a file that is not the one the update check verified.
inline constexpr const char* kChangedSinceCheckText = "받아 둔 새 판 파일이 확인한 뒤에 바뀌었어요 — 설치 안 함";

// The refusal when the running program's path could not be read.
inline constexpr const char* kNoExecutablePathText = "실행 파일 위치를 알 수 없어요";

// The name the replaced program is kept under, beside the executable.
inline constexpr const char* kOldExecutableName = "old.exe";

// Installs the offer over `executable` (the running program's path as read at
// start) and starts it with `--updated`; on success the caller ends this
// program. In order: the offer's file is copied to a temporary file beside the
// executable, flushed and made executable, and that copy's size and SHA-256
// must be the offer's (else `kChangedSinceCheckText`); the running file is kept
// as "old.exe" (replacing an earlier one): `swap` KeepBeside keeps it under both
// names, MoveAside (Windows, where a running file can only be renamed) moves it
// there; the copy is renamed to the executable's name; the new program is
// started with every inherited descriptor besides the standard streams closed.
// A failure at any step puts back what was there, so the executable path again
// holds the running version, and answers with a Korean text. The executable's
// name stays empty only between the two renames of MoveAside. Never throws.
Status apply_update(const UpdateOffer& offer, const std::optional<std::filesystem::path>& executable,
                    platform::ExecutableSwap swap = platform::kExecutableSwap);

}  // namespace pomi
