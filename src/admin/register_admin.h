#pragma once
// The administration in the shell: its screen, its forms filled at start,
// the session steps of the per-frame update (the master login's answer, the
// master's 30 minutes, the idle lock) and the script's "login" and
// "adminpage" commands.
namespace pomi {

class Registry;

void register_admin(Registry& registry);

}  // namespace pomi
