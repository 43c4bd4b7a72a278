#include "platform/write_hold.h"

namespace pomi::platform {

// Windows has no such hold for a file opened to share writing, as SQLite opens it.
bool hold_others_off(OpenFileHandle, int) { return false; }
void let_others_in(OpenFileHandle) {}

}  // namespace pomi::platform
