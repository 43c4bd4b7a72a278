#pragma once
// While the program writes a file it holds open, another program that opens
// the file meanwhile (a copy made over it in place, which opens it with
// truncation) waits until the write is done, where the system can make it
// wait: then the write cannot land in the middle of the other's, and what the
// other does shows in the file's stamp at the program's next look.
#include "platform/file_identity.h"

namespace pomi::platform {

// Makes opens of the file behind `handle` by others wait until let_others_in.
// Linux gives this (a write lease) only to the file's owner and only while no
// other descriptor has the file open, the program's own included; while one
// is, it is tried again until `wait_ms` passed (one that waited for the
// program's last hold, a copy made in place, goes on, writes and closes
// meanwhile). Elsewhere, and then, it returns false and nobody waits.
bool hold_others_off(OpenFileHandle handle, int wait_ms = 0);
// Ends a hold that hold_others_off made; the opens that waited go on.
void let_others_in(OpenFileHandle handle);

}  // namespace pomi::platform
