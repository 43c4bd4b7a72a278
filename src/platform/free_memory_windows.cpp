/*
 * Asks the C runtime heap to give unused memory back to the system.
 */
#include "platform/free_memory.h"

#include <malloc.h>

namespace pomi::platform {

void return_free_memory() { _heapmin(); }

}  // namespace pomi::platform
