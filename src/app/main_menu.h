// The main menu: what the user chooses between activities.
#pragma once

namespace lexbrio {

// Draws the main menu and waits for one of the keys 1 to 6; returns 0 to 5.
int showMenu();

}  // namespace lexbrio
