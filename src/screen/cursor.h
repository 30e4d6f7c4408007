// The text cursor of page 0, hidden while the program shows its screens.
#pragma once

// Set and clear bit 5 of the cursor's start line, which switches the cursor
// off and on, keeping its shape.
void HideCursor();
void ShowCursor();
