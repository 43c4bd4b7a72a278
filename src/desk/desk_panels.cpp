/*
 * Fills each panel hook with the desk's drawing function for that part of the window, which the
 * app's panels then call.
 */
#include "desk/desk_panels.h"

#include "desk/keypad_keys.h"
#include "desk/parked_table.h"
#include "desk/summary_cards.h"
#include "desk/top_bar.h"

namespace pomi {

void install_desk_panels(PanelHooks& hooks) {
    hooks.top_bar = top_bar;
    hooks.summary_cards = summary_cards;
    hooks.parked_table = parked_table;
    hooks.keypad_frame = keypad_frame;
    hooks.keypad_keys = keypad_keys;
}

}  // namespace pomi
