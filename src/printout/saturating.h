#pragma once
// Moved to core/src/saturating.h; this forward stays only until the last
// includes outside the printouts switch over.
#include "core/src/saturating.h"
