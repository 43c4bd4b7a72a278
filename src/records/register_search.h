#pragma once
// The search in the shell: the search screen, the search before drawing, the
// search CSV export, the receipt reprint, and the script's "search" and
// "record" commands.
namespace pomi {

class Registry;

void register_search(Registry& registry);

}  // namespace pomi
