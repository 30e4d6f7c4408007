// The whole emulated PC: one per process, put back into its power-on state
// before a run (and before every test).
#pragma once

#include "platform/video_bios.h"

namespace pc {

void ResetMachine(Adapter adapter = Adapter::Colour);

}  // namespace pc
