/*
 * Gives the font a widget draws with, using the toolkit's current font when the set is absent.
 */
#include "app/widget_font.h"

#if __has_include("app/fonts.h")
#include "app/fonts.h"
#define POMI_HAVE_FONT_SET 1
#endif

namespace pomi {

ImFont* widget_font(float size, bool bold) {
#ifdef POMI_HAVE_FONT_SET
    // A null face from the set also falls back to the current font.
    if (ImFont* f = font(size, bold)) return f;
#else
    (void)size;
    (void)bold;
#endif
    return ImGui::GetFont();
}

}  // namespace pomi
