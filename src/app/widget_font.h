#pragma once
// The font a widget draws with: the window's font set at a size, or the
// toolkit's current font where no set is installed (plain contexts in tests).
#include <imgui.h>

namespace pomi {

ImFont* widget_font(float size, bool bold);

}  // namespace pomi
