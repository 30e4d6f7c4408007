// The picture commands' conversions from PNG bytes, whatever they hold: a
// file that is no PNG, or one too large to convert, gives nothing with
// `error` saying why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The PCX file of `issue-tool pcx`: 320 x 200, 256 colours.
std::optional<std::vector<std::uint8_t>> PcxOfPng(std::string_view png, bool crop, std::string& error);

// The 40,000-byte two-colour picture file of `issue-tool cga`.
std::optional<std::string> CgaOfPng(std::string_view png, std::string& error);
