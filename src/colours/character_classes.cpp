#include "colours/character_classes.h"

namespace {

// The classes as a chart of the code page, one row per 16 codes:
//   a lower-case letter   A capital letter   , punctuation or sign
//   9 digit   # shade or block   + box drawing   ~ Greek or mathematical sign
//   _ other   0 code 0 (no class)
constexpr const char* kClassChart[16] = {
    /*          0123456789ABCDEF */
    /* 0x */ "0_______________",
    /* 1x */ "________________",
    /* 2x */ "_,,,,,,,,,,,,,,,",
    /* 3x */ "9999999999,,,,,,",
    /* 4x */ ",AAAAAAAAAAAAAAA",
    /* 5x */ "AAAAAAAAAAA,,,,,",
    /* 6x */ ",aaaaaaaaaaaaaaa",
    /* 7x */ "aaaaaaaaaaa,,,,,",
    /* 8x */ "AaaaaaaaaaaaaAAA",
    /* 9x */ "AaAaaAaAAAA,,,,,",
    /* Ax */ "aaaaaA,A,,,,,,,,",
    /* Bx */ "###+++++++++++++",
    /* Cx */ "++++++++++++++++",
    /* Dx */ "+++++++++++#####",
    /* Ex */ "~~~~~~~~~~~~~~~~",
    /* Fx */ "~_______________",
};

CharacterClass ClassOfSymbol(char symbol) {
  switch (symbol) {
    case 'a':
      return CharacterClass::LowerCase;
    case 'A':
      return CharacterClass::Capital;
    case ',':
      return CharacterClass::Punctuation;
    case '9':
      return CharacterClass::Digit;
    case '#':
      return CharacterClass::ShadeAndBlock;
    case '+':
      return CharacterClass::BoxDrawing;
    case '~':
      return CharacterClass::Greek;
    case '_':
      return CharacterClass::Other;
    default:
      return CharacterClass::None;
  }
}

}  // namespace

CharacterClass ClassOf(std::uint8_t code) { return ClassOfSymbol(kClassChart[code / 16][code % 16]); }
