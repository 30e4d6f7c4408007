// The built-in contents of the issue: the rows of the menu table and the
// parents of the menus. The rows of the picture gallery exist only in the
// build with the picture viewer; in the other they stay empty.
#pragma once

#include <cstdint>

#include "code_page/cwi2_text.h"

// BuildMenuTable's filter keeps a row when the picture viewer is built in or the row is AllBuilds,
// so PicturesOnly matters only in the build without the viewer.
enum RowBuilds : bool { AllBuilds = false, PicturesOnly = true };

// Literal data, so that rows can be filtered at compile time. A row can also be created empty:
// menu_table.cpp first makes an array of empty rows and then assigns the kept ones into it.
struct BuiltInRow {
  // Index into MenuTable, not a place within the menu. ShowMenu looks at rows 1 to 100.
  std::uint8_t row = 0;
  std::uint8_t menu = 0;
  std::uint8_t action = 0;
  // Its meaning depends on the action: a path for 1, 6 and 12, a decimal number as text for 8, 9
  // and 10, and empty where the handler reads none.
  const char* parameter = "";
  Cwi2Literal title;
  RowBuilds builds = AllBuilds;
};

// Rows of one menu need not be adjacent: "Ende" is row 100 of menu 1, so it comes last there,
// after row 9. Unused numbers such as 10, 11 and 20 leave empty entries. A number used twice would
// let the later row overwrite the earlier. Without the viewer row 4 goes together with rows 21 to
// 26, so no row leads to the empty menu 3.
inline constexpr BuiltInRow kBuiltInRows[] = {
    // row menu action parameter              title                                builds
    {1, 1, 1, "DAT\\BEVEZET.DAT", Cwi2("Bevezető"), AllBuilds},
    {2, 1, 1, "DAT\\CREDITS.DAT", Cwi2("Mi, azaz a készítők névsora"), AllBuilds},
    {3, 1, 8, "2", Cwi2("Novellák"), AllBuilds},
    {4, 1, 8, "3", Cwi2("Art gallery"), PicturesOnly},
    {5, 1, 1, "DAT\\TAPVERS.DAT", Cwi2("Tápverseny"), AllBuilds},
    {6, 1, 8, "6", Cwi2("Hajótörés II - A sötét oldal"), AllBuilds},
    {7, 1, 1, "DAT\\AD&D.DAT", Cwi2("Igy játszunk mi - AD&D"), AllBuilds},
    {8, 1, 8, "8", Cwi2("Egyéb"), AllBuilds},
    {9, 1, 8, "5", Cwi2("Options menu (ismét)"), AllBuilds},

    {12, 2, 12, "DAT\\NOV1.DAT", Cwi2("Szabó Ervin: A híd"), AllBuilds},
    {13, 2, 12, "DAT\\NOV2.DAT", Cwi2("Tóth Enikő: Az utolsó őrszem a toronyban"), AllBuilds},
    {14, 2, 12, "DAT\\NOV3.DAT", Cwi2("Kiss Gábor: Tűz a hegyek ölén"), AllBuilds},
    {15, 2, 12, "DAT\\NOV4.DAT", Cwi2("Nagy Réka: Ködös reggel"), AllBuilds},
    {16, 2, 12, "DAT\\NOV5.DAT", Cwi2("Fekete Zoltán: A kis tengerész, aki sosem látta a vizet"), AllBuilds},
    {17, 2, 12, "DAT\\NOV6.DAT", Cwi2("Horváth Ádám: Üvegkönyv."), AllBuilds},
    {18, 2, 12, "DAT\\NOV7.DAT", Cwi2("Varga Lili: Hamva"), AllBuilds},
    {19, 2, 8, "1", Cwi2("Vissza"), AllBuilds},

    {21, 3, 6, "GFX\\SARKANY.PCX", Cwi2("A sárkányok fészke"), PicturesOnly},
    {22, 3, 6, "GFX\\ERDO.PCX", Cwi2("Éjféli erdő holddal"), PicturesOnly},
    {23, 3, 6, "GFX\\KALOZ.PCX", Cwi2("Kalózhajó"), PicturesOnly},
    {24, 3, 6, "GFX\\VIHAR.PCX", Cwi2("Tengeri vihar"), PicturesOnly},
    {25, 3, 6, "GFX\\LIGET.PCX", Cwi2("Őszi liget"), PicturesOnly},
    {26, 3, 8, "1", Cwi2("Vissza"), PicturesOnly},

    {27, 6, 1, "KALAND\\TORTENET.KAL", Cwi2("Előtörténet"), AllBuilds},
    {28, 6, 1, "KALAND\\KALAND.KAL", Cwi2("Kalandmenet"), AllBuilds},
    {29, 6, 1, "KALAND\\UNDEAD.KAL", Cwi2("Egy könyv : Élőhalottak"), AllBuilds},
    {30, 6, 1, "KALAND\\LICHTALK.KAL", Cwi2("A lich szövegei"), AllBuilds},
    {31, 6, 1, "KALAND\\MAPINFO.KAL", Cwi2("Térképmagyarázat"), AllBuilds},
    {32, 6, 8, "1", Cwi2("Vissza"), AllBuilds},

    {33, 8, 1, "DAT\\KONYV.DAT", Cwi2("Könyvajánlat"), AllBuilds},
    {34, 8, 1, "DAT\\CARDS.DAT", Cwi2("Kártyajátékok"), AllBuilds},
    {35, 8, 1, "DAT\\ADWEL.DAT", Cwi2("Adwelóniai hirdetések"), AllBuilds},
    {36, 8, 1, "DAT\\LEVROV.DAT", Cwi2("Az első áldozat (avagy a levrov)"), AllBuilds},
    {37, 8, 1, "DAT\\SZENTES.DAT", Cwi2("Beszámoló a szentesi találkozóról"), AllBuilds},
    {38, 8, 1, "DAT\\MAGUSBCS.DAT", Cwi2("Beszámoló egy csabai M.A.G.U.S.-versenyről"), AllBuilds},
    {40, 8, 8, "1", Cwi2("Vissza"), AllBuilds},

    {61, 5, 8, "17", Cwi2("Szövegigazítás"), AllBuilds},
    {62, 5, 3, "", Cwi2("Színbeállítás"), AllBuilds},
    {63, 5, 8, "18", Cwi2("Háttér"), AllBuilds},
    {64, 5, 5, "", Cwi2("Beállítások elmentése"), AllBuilds},
    {65, 5, 4, "", Cwi2("Beállítások betöltése"), AllBuilds},
    {66, 5, 11, "", Cwi2("Alapbeállítások"), AllBuilds},
    {67, 5, 8, "1", Cwi2("Vissza"), AllBuilds},

    {68, 17, 9, "1", Cwi2("Középre igazítás"), AllBuilds},
    {69, 17, 9, "2", Cwi2("Balra igazítás"), AllBuilds},

    {70, 18, 10, "1", Cwi2("Felirat"), AllBuilds},
    {71, 18, 10, "2", Cwi2("Minta"), AllBuilds},

    {100, 1, 2, "", Cwi2("Ende"), AllBuilds},
};

// A menu and the menu that Esc returns to from it.
struct BuiltInParent {
  std::uint8_t menu;
  std::uint8_t parent;
};

// Parent 0 marks the root: Esc in menu 1 makes CurrentMenu 0, which ends the main loop. Going to a
// menu with action 8 does not change its parent, so a new menu needs an entry here as well as a
// row leading to it.
inline constexpr BuiltInParent kBuiltInParents[] = {
    {1, 0}, {2, 1}, {3, 1}, {5, 1}, {6, 1}, {8, 1}, {17, 5}, {18, 5},
};
