#pragma once
// The day closing in the shell: the closing confirmation and the
// security-office list, the closing, print and closing-export actions, and
// the reading of the confirmation's closing state before drawing.
namespace pomi {

class Registry;

void register_closing(Registry& registry);

}  // namespace pomi
