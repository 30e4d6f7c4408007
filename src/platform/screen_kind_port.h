// Port 80h, the POST code port of PC mainboards: the BIOS writes a byte
// there at each step of its self-test, for a diagnostic card to show. This
// PC keeps the last byte written to it and nothing else reads it.
//
// The program writes there the kind of screen whose keys it is about to
// wait for (the codes below), so that a host can name those keys beside the
// screen without reading the screen's texts. It is a mark only: the
// program never reads it back and behaves the same without it.
#pragma once

#include <cstdint>

namespace pc {

constexpr std::uint16_t kScreenKindPort = 0x80;

enum class ScreenKind : std::uint8_t {
  Unknown = 0,           // nothing written yet, or a code of no kind below
  Question = 1,          // the start-up question (colour or monochrome)
  Logo = 2,              // the start-up logo
  Menu = 3,              // a menu box
  ArticlePager = 4,      // an article: scrolls, prints
  StoryPager = 5,        // a story: scrolls, does not print
  IllustratedPager = 6,  // an illustrated article: scrolls, prints, shows its picture
  PicturePage = 7,       // the picture page of an illustrated article
  ColourEditor = 8,      // the colour editor
  GalleryPicture = 9,    // a picture of the gallery
};

// The program's side: OUT 80h, kind.
void PostScreenKind(ScreenKind kind);

// The hosts' side: the last kind written.
ScreenKind PostedScreenKind();

// Port writes and the machine's reset.
void WriteScreenKindPort(std::uint8_t value);
void ResetScreenKindPort();

}  // namespace pc
