// The run driver's own piece: the screen set-up.
#pragma once

namespace app {

// Prepares a terminal for the run: yellow text on green, the screen cleared,
// the cursor home. Writes nothing when standard output is not a terminal.
void setup_screen();

}  // namespace app
