// The article reader: loads a text file of the issue, shows it in the pager,
// and frees its lines when the user leaves.
#pragma once

#include <cstdint>
#include <string_view>

void ReadArticle(std::string_view fileName, std::uint8_t menuRow, bool PrintAllowed, bool PictureAllowed);
