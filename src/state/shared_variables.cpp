/*
 * Defines both variables; 0 in VideoKind is neither adapter's value.
 */
#include "state/shared_variables.h"

std::uint8_t VideoKind = 0;
std::uint8_t LastKey = 0;
