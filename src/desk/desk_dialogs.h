#pragma once
// Wires the parking desk's dialogs into the App's hooks: the modal layer the
// per-frame update draws, and the loading of a record's history dialog.
namespace pomi {

struct ScreenHooks;

void wire_desk_dialogs(ScreenHooks& hooks);

}  // namespace pomi
