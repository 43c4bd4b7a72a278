/*
 * Picks a store's colour for the current theme; a store listed_store cannot find gets the theme's
 * weak text colour.
 */
#include "app/app.h"
#include "ui/theme.h"

namespace pomi {

ImU32 App::store_color(std::int64_t id) const {
    const ThemePalette& palette = theme_palette(ui.theme);
    const std::optional<StoreRow> row = listed_store(id);
    if (!row) return palette[Slot::weak_text];
    return store_color_in_theme(row->color, palette.dark);
}

}  // namespace pomi
