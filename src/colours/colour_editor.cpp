#include "colours/colour_editor.h"

#include "screen/frame.h"

// Not built yet: the editor only redraws the frame, as it does when it ends.
void RunColourEditor() {
  DrawTitleBarCentred();
  DrawBackground();
}
