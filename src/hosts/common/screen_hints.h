// What the keys do on each kind of screen, as one line of English for a
// hint beside the program's screen (the terminal's row below it, the
// window's F1): only keys that do something there. The kind comes from the
// emulated PC's screen kind port, never from the screen's texts.
#pragma once

#include <string_view>

#include "platform/screen_kind_port.h"

namespace hosts {

// The hint in UTF-8; empty for a screen of no known kind.
std::string_view ScreenKeysHint(pc::ScreenKind kind);

}  // namespace hosts
