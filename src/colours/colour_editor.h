// The colour editor: recolours the screen by character class.
#pragma once

void RunColourEditor();
