// PNG files made in memory, to be written out by the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// An 8-bit indexed PNG with a palette of 256 RGB entries (768 bytes).
std::optional<std::string> IndexedPng(std::uint32_t width, std::uint32_t height, const std::uint8_t* indices,
                                      const std::uint8_t* palette);
// An 8-bit grey PNG.
std::optional<std::string> GreyPng(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels);
