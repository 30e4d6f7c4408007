// The loaded menu table in the build without the picture viewer.
#include "program/loaded_menu.test.cpp"
