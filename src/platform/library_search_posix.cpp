#include "platform/library_search.h"

namespace pomi::platform {

// The dynamic loader searches the system's folders only, unless the person
// who starts the program says otherwise.
void narrow_library_search() {}

}  // namespace pomi::platform
