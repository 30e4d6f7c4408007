// Fuzz targets that read files work in a private temporary folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Enters the folder (made once per process, removed when the process ends)
// and writes `path` in it, making its folders the first time.
void WriteFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size);
