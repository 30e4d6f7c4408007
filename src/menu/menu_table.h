// The contents of the issue: the built-in table of menu rows and the tree
// of menus through their parents.
#pragma once

#include "state/menu_data.h"

// Fills MenuTable and ParentMenu from the built-in rows, every cursor on the
// first row.
void BuildMenuTable();
