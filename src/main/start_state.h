// The program's start state, for running it more than once in one process.
#pragma once

// Puts every static table and variable back to what it holds when the
// program is loaded: the menu table, the menu tree and its cursors, the
// current menu, VideoKind, LastKey, the settings, the picture buffer and the
// article store. Heap blocks are not freed: reset the machine with it.
void ResetProgramState();
