#pragma once
// The parking desk in the shell: the top bar, the keypad panel, the home
// screen, the dialogs of one car's road, the handlers of the keypad, entry,
// exit and correction actions, and the script's "handover" command.
namespace pomi {

class Registry;

void register_desk(Registry& registry);

}  // namespace pomi
