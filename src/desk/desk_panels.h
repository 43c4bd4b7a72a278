#pragma once
// Wires the parking desk's pieces of the window panels into the hooks the
// app's panels call.
#include "app/panel_hooks.h"

namespace pomi {

void install_desk_panels(PanelHooks& hooks);

}  // namespace pomi
