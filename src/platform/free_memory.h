#pragma once
// Memory the allocator holds but no longer uses.

namespace pomi::platform {

// Gives the pages of freed heap memory back to the system. Start-up builds the
// fonts on several threads; their scratch memory, freed, would otherwise stay
// counted to the program for the whole run.
void return_free_memory();

}  // namespace pomi::platform
