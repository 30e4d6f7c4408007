// Article lines are stored reversed and XORed with the scrambling key.
#pragma once

#include <string_view>

#include "platform/pascal_string.h"

// The first 80 characters of the plain line: `stored` read from its end
// towards its start, each character XOR the key.
pc::PString<80> UnscrambleLine(const pc::PString<255>& stored);
pc::PString<80> UnscrambleLine(std::string_view stored);
