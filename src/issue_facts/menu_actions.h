// The action codes of the menu table's rows: what Enter on a row does. The
// program, the menu files and the tools read the same codes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace issue {

enum ActionCode : std::uint8_t {
  NoAction = 0,
  ShowArticleAction = 1,  // an article, printable
  LeaveProgramAction = 2,
  ColourEditorAction = 3,
  LoadSettingsAction = 4,
  SaveSettingsAction = 5,
  ShowPictureAction = 6,         // a PCX picture (the build with the viewer)
  IllustratedArticleAction = 7,  // a text and its two-colour picture
  GoToMenuAction = 8,            // the parameter is the menu's number
  MenuAlignmentAction = 9,       // 1 centred, 2 left
  BackgroundModeAction = 10,     // 1 title, 2 pattern
  DefaultSettingsAction = 11,
  ShowStoryAction = 12,  // a story, not printable
};

// Codes above it do nothing.
inline constexpr int kLastAction = ShowStoryAction;

// The menu that the alignment and background rows return to: the options.
inline constexpr int kOptionsMenu = 5;

// An illustrated article's two files: its parameter with these appended.
inline constexpr std::string_view kIllustratedTextSuffix = "1";
inline constexpr std::string_view kIllustratedPictureSuffix = "2";

// What each code does, indexed by the code, as a menu file's header
// explains it.
inline constexpr std::array<std::string_view, kLastAction + 1> kActionDescriptions = {
    "nothing",
    "article (printable)",
    "leave the program",
    "colour editor",
    "load the settings",
    "save the settings",
    "picture (PCX)",
    "illustrated article: text PARAMETER1, picture PARAMETER2",
    "go to menu PARAMETER",
    "menu titles: 1 centred, 2 left",
    "background: 1 title, 2 pattern",
    "default settings",
    "story (not printable)",
};

// The actions that open a text in the pager, with or without printing.
constexpr bool OpensText(int action) {
  return action == ShowArticleAction || action == IllustratedArticleAction || action == ShowStoryAction;
}

// The file of the text that a row with one of those actions opens.
inline std::string TextFileOf(int action, std::string_view parameter) {
  std::string file(parameter);
  if (action == IllustratedArticleAction) file += kIllustratedTextSuffix;
  return file;
}

// The actions whose parameter names a file of the issue.
constexpr bool NamesFile(int action) { return OpensText(action) || action == ShowPictureAction; }

}  // namespace issue
