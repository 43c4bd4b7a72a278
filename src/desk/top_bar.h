#pragma once
// The top bar: the mark, the title, the four screen buttons and, at the right
// end, the status area (a waiting update, the clock, the theme choice).
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/action_sink.h"
#include "ui/theme.h"
#include "ui/widgets.h"
#include "online/online_types.h"

namespace pomi {

class App;

// The whole bar, drawn in the top panel's row. The screen buttons push
// Action::ShowScreen; opening "관리자" while unlocked also counts as activity
// on the administration screen.
void top_bar(const App& app, ActionSink& actions, const ThemePalette& palette);

// The right end of the bar, laid out from the right edge `right` (screen x)
// in a row starting at `row_top` and `row_height` high. Pushes
// Action::SetTheme and Action::ApplyUpdate.
void top_bar_status(int theme, ActionSink& actions,
                    const std::optional<UpdateOffer>& offer, const ThemePalette& palette,
                    float right, float row_top, float row_height);

// "{MM-DD} ({weekday letter}) {HH:MM}" of one reading of the local clock.
std::string clock_label(const std::tm& local);

// How the update button and a theme button look on the bar of a theme: filled
// in a colour apart from the bar's (the chosen theme only), text apart from the fill.
ButtonLook update_button_look(const ThemePalette& palette);
ButtonLook theme_button_look(const ThemePalette& palette, bool current);

// The width the clock label takes at its widest, whatever the time.
float widest_clock_width();

// "새 판 {} — 다시 켜서 적용"
std::string update_button_label(const std::string& version);

}  // namespace pomi
