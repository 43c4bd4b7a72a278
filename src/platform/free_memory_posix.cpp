#include "platform/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pomi::platform {

void return_free_memory() {
#if defined(__GLIBC__)
    // Every arena, not only the top of the main heap.
    malloc_trim(0);
#endif
}

}  // namespace pomi::platform
