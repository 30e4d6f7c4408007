// The built-in contents of the issue: the rows of the menu table and the
// parents of the menus. The rows of the picture gallery exist only in the
// build with the picture viewer; in the other they stay empty.
#pragma once

#include <cstdint>

#include "code_page/cwi2_text.h"
#include "state/menu_data.h"

// A bool underneath, because there are just two cases. InThisBuild in menu_table.cpp compares the
// value with AllBuilds at compile time and drops a PicturesOnly row from a build without the
// picture viewer.
enum RowBuilds : bool { AllBuilds = false, PicturesOnly = true };

// The defaults matter: kRowsOfThisBuild first creates an array of empty rows and then overwrites
// them one by one in a constant expression.
struct BuiltInRow {
  // The index in MenuTable, which also sets the order on screen, since a menu lists its rows by
  // rising number. It must be unique: BuildMenuTable writes the rows in turn, so a second row with
  // the same number would replace the first. A number above kShownRows is not listed.
  std::uint8_t row = 0;
  // The menu whose box shows the row. It needs an entry in kBuiltInParents as well, because
  // without one its parent stays 0 and Esc there ends the program.
  std::uint8_t menu = 0;
  // Selects the case in RunAction. NoAction has no case of its own, so Enter on such a row shows
  // the same menu again.
  std::uint8_t action = NoAction;
  // A DOS path, or a number as decimal text that ParameterNumber turns into a value when the row
  // is chosen. An action without a parameter has the empty string, not a null pointer, since
  // WriteRow takes a string_view.
  const char* parameter = "";
  // Held as CWI-2, one byte a character, so its length is also its width in screen columns:
  // "Bevezető" takes 9 bytes in UTF-8 but has length 8 here. The box measurement relies on this.
  Cwi2Literal title;
  // A go-to row and the rows of the menu it leads to must carry the same mark, otherwise one build
  // would offer a menu with an empty box.
  RowBuilds builds = AllBuilds;
};

// Gaps in the numbering, such as 10, 11 and 20, do no harm: a menu picks out its rows by menu
// number, so a position in the box is not a row number. With pictures the fourth position of menu
// 1 is row 4; without them row 4 is dropped and the same position is row 5. The parameter of a
// go-to row is the target menu, so row 9 with "5" opens the menu made of rows 61 to 67.
inline constexpr BuiltInRow kBuiltInRows[] = {
    // clang-format off
    // row menu action                parameter               title                                                            builds
    {1,   1,  ShowArticleAction,     "DAT\\BEVEZET.DAT",     Cwi2("Bevezető"),                                                AllBuilds},
    {2,   1,  ShowArticleAction,     "DAT\\CREDITS.DAT",     Cwi2("Mi, azaz a készítők névsora"),                             AllBuilds},
    {3,   1,  GoToMenuAction,        "2",                    Cwi2("Novellák"),                                                AllBuilds},
    {4,   1,  GoToMenuAction,        "3",                    Cwi2("Art gallery"),                                             PicturesOnly},
    {5,   1,  ShowArticleAction,     "DAT\\TAPVERS.DAT",     Cwi2("Tápverseny"),                                              AllBuilds},
    {6,   1,  GoToMenuAction,        "6",                    Cwi2("Hajótörés II - A sötét oldal"),                            AllBuilds},
    {7,   1,  ShowArticleAction,     "DAT\\AD&D.DAT",        Cwi2("Igy játszunk mi - AD&D"),                                  AllBuilds},
    {8,   1,  GoToMenuAction,        "8",                    Cwi2("Egyéb"),                                                   AllBuilds},
    {9,   1,  GoToMenuAction,        "5",                    Cwi2("Options menu (ismét)"),                                    AllBuilds},

    {12,  2,  ShowStoryAction,       "DAT\\NOV1.DAT",        Cwi2("Szabó Ervin: A híd"),                                      AllBuilds},
    {13,  2,  ShowStoryAction,       "DAT\\NOV2.DAT",        Cwi2("Tóth Enikő: Az utolsó őrszem a toronyban"),                AllBuilds},
    {14,  2,  ShowStoryAction,       "DAT\\NOV3.DAT",        Cwi2("Kiss Gábor: Tűz a hegyek ölén"),                           AllBuilds},
    {15,  2,  ShowStoryAction,       "DAT\\NOV4.DAT",        Cwi2("Nagy Réka: Ködös reggel"),                                 AllBuilds},
    {16,  2,  ShowStoryAction,       "DAT\\NOV5.DAT",        Cwi2("Fekete Zoltán: A kis tengerész, aki sosem látta a vizet"), AllBuilds},
    {17,  2,  ShowStoryAction,       "DAT\\NOV6.DAT",        Cwi2("Horváth Ádám: Üvegkönyv."),                                AllBuilds},
    {18,  2,  ShowStoryAction,       "DAT\\NOV7.DAT",        Cwi2("Varga Lili: Hamva"),                                       AllBuilds},
    {19,  2,  GoToMenuAction,        "1",                    Cwi2("Vissza"),                                                  AllBuilds},

    {21,  3,  ShowPictureAction,     "GFX\\SARKANY.PCX",     Cwi2("A sárkányok fészke"),                                      PicturesOnly},
    {22,  3,  ShowPictureAction,     "GFX\\ERDO.PCX",        Cwi2("Éjféli erdő holddal"),                                     PicturesOnly},
    {23,  3,  ShowPictureAction,     "GFX\\KALOZ.PCX",       Cwi2("Kalózhajó"),                                               PicturesOnly},
    {24,  3,  ShowPictureAction,     "GFX\\VIHAR.PCX",       Cwi2("Tengeri vihar"),                                           PicturesOnly},
    {25,  3,  ShowPictureAction,     "GFX\\LIGET.PCX",       Cwi2("Őszi liget"),                                              PicturesOnly},
    {26,  3,  GoToMenuAction,        "1",                    Cwi2("Vissza"),                                                  PicturesOnly},

    {27,  6,  ShowArticleAction,     "KALAND\\TORTENET.KAL", Cwi2("Előtörténet"),                                             AllBuilds},
    {28,  6,  ShowArticleAction,     "KALAND\\KALAND.KAL",   Cwi2("Kalandmenet"),                                             AllBuilds},
    {29,  6,  ShowArticleAction,     "KALAND\\UNDEAD.KAL",   Cwi2("Egy könyv : Élőhalottak"),                                 AllBuilds},
    {30,  6,  ShowArticleAction,     "KALAND\\LICHTALK.KAL", Cwi2("A lich szövegei"),                                         AllBuilds},
    {31,  6,  ShowArticleAction,     "KALAND\\MAPINFO.KAL",  Cwi2("Térképmagyarázat"),                                        AllBuilds},
    {32,  6,  GoToMenuAction,        "1",                    Cwi2("Vissza"),                                                  AllBuilds},

    {33,  8,  ShowArticleAction,     "DAT\\KONYV.DAT",       Cwi2("Könyvajánlat"),                                            AllBuilds},
    {34,  8,  ShowArticleAction,     "DAT\\CARDS.DAT",       Cwi2("Kártyajátékok"),                                           AllBuilds},
    {35,  8,  ShowArticleAction,     "DAT\\ADWEL.DAT",       Cwi2("Adwelóniai hirdetések"),                                   AllBuilds},
    {36,  8,  ShowArticleAction,     "DAT\\LEVROV.DAT",      Cwi2("Az első áldozat (avagy a levrov)"),                        AllBuilds},
    {37,  8,  ShowArticleAction,     "DAT\\SZENTES.DAT",     Cwi2("Beszámoló a szentesi találkozóról"),                       AllBuilds},
    {38,  8,  ShowArticleAction,     "DAT\\MAGUSBCS.DAT",    Cwi2("Beszámoló egy csabai M.A.G.U.S.-versenyről"),              AllBuilds},
    {40,  8,  GoToMenuAction,        "1",                    Cwi2("Vissza"),                                                  AllBuilds},

    {61,  5,  GoToMenuAction,        "17",                   Cwi2("Szövegigazítás"),                                          AllBuilds},
    {62,  5,  ColourEditorAction,    "",                     Cwi2("Színbeállítás"),                                           AllBuilds},
    {63,  5,  GoToMenuAction,        "18",                   Cwi2("Háttér"),                                                  AllBuilds},
    {64,  5,  SaveSettingsAction,    "",                     Cwi2("Beállítások elmentése"),                                   AllBuilds},
    {65,  5,  LoadSettingsAction,    "",                     Cwi2("Beállítások betöltése"),                                   AllBuilds},
    {66,  5,  DefaultSettingsAction, "",                     Cwi2("Alapbeállítások"),                                         AllBuilds},
    {67,  5,  GoToMenuAction,        "1",                    Cwi2("Vissza"),                                                  AllBuilds},

    {68,  17, MenuAlignmentAction,   "1",                    Cwi2("Középre igazítás"),                                        AllBuilds},
    {69,  17, MenuAlignmentAction,   "2",                    Cwi2("Balra igazítás"),                                          AllBuilds},

    {70,  18, BackgroundModeAction,  "1",                    Cwi2("Felirat"),                                                 AllBuilds},
    {71,  18, BackgroundModeAction,  "2",                    Cwi2("Minta"),                                                   AllBuilds},

    {100, 1,  LeaveProgramAction,    "",                     Cwi2("Ende"),                                                    AllBuilds},
    // clang-format on
};

// One link of the menu tree, copied to ParentMenu with the menu as index. The main loop reads it
// on Esc, and a parent of 0 means that there is nothing above and the program ends.
struct BuiltInParent {
  std::uint8_t menu;
  std::uint8_t parent;
};

// Esc in menu 17 leads to 5, then to 1, and from there to 0, which quits. The links are written by
// hand beside the go-to rows and no code compares the two, so moving a menu means changing its
// parent here, the row that opens it and the target of its "Vissza" row. Menus 17 and 18 have no
// such row: they are left by Esc or by choosing a setting. Menu 3 stays listed without pictures,
// when no row leads to it.
inline constexpr BuiltInParent kBuiltInParents[] = {
    {1, 0}, {2, 1}, {3, 1}, {5, 1}, {6, 1}, {8, 1}, {17, 5}, {18, 5},
};
