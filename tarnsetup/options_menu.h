// The default options menu: the lister's two option words as 26 lettered
// lines with their states, and the letters that change them.
#pragma once

#include "tarnsetup/setup_settings.h"
#include "tarnsetup/setup_state.h"

namespace tarnsetup {

// Draws the menu's rules, headings, lines, marks and states over the frame
// common to all menus.
void draw_options_menu(const Setup& setup);

// Applies the option letter `key` (either case) to the option words of the
// working copy; every other key, and y, changes nothing. Only the bits the
// letter controls change.
void apply_option_key(SetupSettings& work, int key);

}  // namespace tarnsetup
