#pragma once
// Preparing the file layer every connection of the store opens its files
// with (store/owner_only_vfs.h, the store's own): the one part of it the
// program's start asks for.
#include "core/src/result.h"

namespace pomi::sql {

inline constexpr const char* kOwnerOnlyLayerFailedText =
    "기록 파일을 본인만 읽게 여는 준비를 하지 못해서 프로그램을 닫아요. 프로그램을 다시 받아 설치해 주세요.";

// Registers the layer with SQLite: once, at start-up, after any sqlite3_config
// call. Fails with kOwnerOnlyLayerFailedText; the program must not go on, or
// the log and its index would be made with the folder's access.
Status prepare_owner_only_layer();

}  // namespace pomi::sql
