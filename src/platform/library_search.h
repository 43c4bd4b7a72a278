#pragma once
// Where the program's libraries are looked up once it runs.

namespace pomi::platform {

// Windows: libraries loaded from here on (a delay-loaded import, a library
// loaded by name) come from the system folder only, never from the program's
// folder or the current one, where another account could have placed a file
// of that name. Windows 7 without update KB2533623 has no such setting: there
// only the current folder is taken out of the search. POSIX: nothing to do.
// Call first in main, before any thread starts.
void narrow_library_search();

}  // namespace pomi::platform
