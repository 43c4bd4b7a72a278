/*
 * Supplies the shipped program's online configuration by returning the constants fixed at build
 * time.
 */
#include "program_online.h"

namespace pomi {

OnlineConfig program_online_config() { return shipped_online_config(); }

}  // namespace pomi
