// The main loop: shows the current menu, runs the handler of the chosen
// row's action, and walks up the tree on Esc until the main menu is left.
#pragma once

#include <cstdint>
#include <string_view>

void RunMainLoop();
// The low 8 bits of the decimal value of a parameter; 0 for text that is not
// a decimal number.
std::uint8_t ParameterNumber(std::string_view parameter);
