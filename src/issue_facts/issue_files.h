// The names of an issue's folder: its data folders, the settings file and
// the logo. Paths are DOS paths, relative to the issue folder.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace issue {

// Articles and short stories; the texts of the adventure; the pictures.
inline constexpr std::string_view kTextFolder = "DAT";
inline constexpr std::string_view kAdventureFolder = "KALAND";
inline constexpr std::string_view kPictureFolder = "GFX";
inline constexpr std::array<std::string_view, 3> kDataFolders = {kTextFolder, kAdventureFolder, kPictureFolder};

// The colour table and settings, saved and loaded by the options menu.
inline constexpr std::string_view kSettingsFile = "REVO6.CFG";
// Its size: the 262 bytes of the colour table, then four settings.
inline constexpr int kSettingsFileSize = 266;

// The issue's own menu table and title, read in place of the built-in ones
// when the issue folder holds it.
inline constexpr std::string_view kMenuFile = "MENU.TXT";

// The picture shown at start by the build with the picture viewer.
inline constexpr std::string_view kLogoPicture = "GFX\\LOGO7.PCX";

// One of these paths with slashes, as the tools and tests name the issue's
// files on this system ("GFX/LOGO7.PCX"); the names keep their case.
inline std::string SlashPath(std::string_view dosPath) {
  std::string path(dosPath);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

}  // namespace issue
