#pragma once
// The online configuration this program is built with: the shipped program
// uses the constants fixed at build time (program_online.cpp); the test build
// links its own definition instead.
#include "online/online_config.h"

namespace pomi {

OnlineConfig program_online_config();

}  // namespace pomi
