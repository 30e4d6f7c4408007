// The colour editor's panel: the frame at rows 4-23, columns 13-68, the
// character chart, the colour chart, the two lists and their marks.
#pragma once

// Draws the whole panel, with the class bar on the first class.
void DrawColourEditorPanel();
// Redraws the 256 cells of the character chart from the colour table.
void DrawCharacterChart();

// Switches the selection bar of a list row on or off.
void ToggleListBar(int row);
// Inverts the blink bit of the character chart cell at chart column 1-32,
// chart row 1-8, on the screen only.
void ToggleCharacterMark(int chartColumn, int chartRow);
// Shows the colour chart row of block 1-2, chart row 1-8, blinking or plain.
void ShowColourRow(int block, int chartRow, bool marked);
