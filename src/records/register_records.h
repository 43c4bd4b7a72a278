#pragma once
// The records in the shell: the search and closing screens, the day-closing
// confirmation, the loading of the closing report before drawing, and the
// script's "search", "record" and "closeday" commands.
namespace pomi {

class Registry;

void register_records(Registry& registry);

}  // namespace pomi
