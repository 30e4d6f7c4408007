#include "menu/menu_table.h"

#include "code_page/cwi2_text.h"

namespace {

struct BuiltInRow {
  std::uint8_t row;
  std::uint8_t menu;
  std::uint8_t action;
  const char* parameter;
  Cwi2Literal title;
};

constexpr BuiltInRow kBuiltInRows[] = {
    // row menu action parameter               title
    {1, 1, 1, "DAT\\BEVEZET.DAT", Cwi2("Bevezető")},
    {2, 1, 1, "DAT\\CREDITS.DAT", Cwi2("Mi, azaz a készítők névsora")},
    {3, 1, 8, "2", Cwi2("Novellák")},
#if READER_WITH_PICTURES
    {4, 1, 8, "3", Cwi2("Art gallery")},
#endif
    {5, 1, 1, "DAT\\TAPVERS.DAT", Cwi2("Tápverseny")},
    {6, 1, 8, "6", Cwi2("Hajótörés II - A sötét oldal")},
    {7, 1, 1, "DAT\\AD&D.DAT", Cwi2("Igy játszunk mi - AD&D")},
    {8, 1, 8, "8", Cwi2("Egyéb")},
    {9, 1, 8, "5", Cwi2("Options menu (ismét)")},

    {12, 2, 12, "DAT\\NOV1.DAT", Cwi2("Szabó Ervin: A híd")},
    {13, 2, 12, "DAT\\NOV2.DAT", Cwi2("Tóth Enikő: Az utolsó őrszem a toronyban")},
    {14, 2, 12, "DAT\\NOV3.DAT", Cwi2("Kiss Gábor: Tűz a hegyek ölén")},
    {15, 2, 12, "DAT\\NOV4.DAT", Cwi2("Nagy Réka: Ködös reggel")},
    {16, 2, 12, "DAT\\NOV5.DAT", Cwi2("Fekete Zoltán: A kis tengerész, aki sosem látta a vizet")},
    {17, 2, 12, "DAT\\NOV6.DAT", Cwi2("Horváth Ádám: Üvegkönyv.")},
    {18, 2, 12, "DAT\\NOV7.DAT", Cwi2("Varga Lili: Hamva")},
    {19, 2, 8, "1", Cwi2("Vissza")},

#if READER_WITH_PICTURES
    {21, 3, 6, "GFX\\SARKANY.PCX", Cwi2("A sárkányok fészke")},
    {22, 3, 6, "GFX\\ERDO.PCX", Cwi2("Éjféli erdő holddal")},
    {23, 3, 6, "GFX\\KALOZ.PCX", Cwi2("Kalózhajó")},
    {24, 3, 6, "GFX\\VIHAR.PCX", Cwi2("Tengeri vihar")},
    {25, 3, 6, "GFX\\LIGET.PCX", Cwi2("Őszi liget")},
    {26, 3, 8, "1", Cwi2("Vissza")},
#endif

    {27, 6, 1, "KALAND\\TORTENET.KAL", Cwi2("Előtörténet")},
    {28, 6, 1, "KALAND\\KALAND.KAL", Cwi2("Kalandmenet")},
    {29, 6, 1, "KALAND\\UNDEAD.KAL", Cwi2("Egy könyv : Élőhalottak")},
    {30, 6, 1, "KALAND\\LICHTALK.KAL", Cwi2("A lich szövegei")},
    {31, 6, 1, "KALAND\\MAPINFO.KAL", Cwi2("Térképmagyarázat")},
    {32, 6, 8, "1", Cwi2("Vissza")},

    {33, 8, 1, "DAT\\KONYV.DAT", Cwi2("Könyvajánlat")},
    {34, 8, 1, "DAT\\CARDS.DAT", Cwi2("Kártyajátékok")},
    {35, 8, 1, "DAT\\ADWEL.DAT", Cwi2("Adwelóniai hirdetések")},
    {36, 8, 1, "DAT\\LEVROV.DAT", Cwi2("Az első áldozat (avagy a levrov)")},
    {37, 8, 1, "DAT\\SZENTES.DAT", Cwi2("Beszámoló a szentesi találkozóról")},
    {38, 8, 1, "DAT\\MAGUSBCS.DAT", Cwi2("Beszámoló egy csabai M.A.G.U.S.-versenyről")},
    {40, 8, 8, "1", Cwi2("Vissza")},

    {61, 5, 8, "17", Cwi2("Szövegigazítás")},
    {62, 5, 3, "", Cwi2("Színbeállítás")},
    {63, 5, 8, "18", Cwi2("Háttér")},
    {64, 5, 5, "", Cwi2("Beállítások elmentése")},
    {65, 5, 4, "", Cwi2("Beállítások betöltése")},
    {66, 5, 11, "", Cwi2("Alapbeállítások")},
    {67, 5, 8, "1", Cwi2("Vissza")},

    {68, 17, 9, "1", Cwi2("Középre igazítás")},
    {69, 17, 9, "2", Cwi2("Balra igazítás")},

    {70, 18, 10, "1", Cwi2("Felirat")},
    {71, 18, 10, "2", Cwi2("Minta")},

    {100, 1, 2, "", Cwi2("Ende")},
};

struct BuiltInParent {
  std::uint8_t menu;
  std::uint8_t parent;
};

constexpr BuiltInParent kBuiltInParents[] = {
    {1, 0}, {2, 1}, {3, 1}, {5, 1}, {6, 1}, {8, 1}, {17, 5}, {18, 5},
};

}  // namespace

void BuildMenuTable() {
  for (MenuEntry& entry : MenuTable) entry = MenuEntry{};
  for (const BuiltInRow& row : kBuiltInRows) {
    MenuEntry& entry = MenuTable[row.row];
    entry.title.Assign(row.title.View());
    entry.action = row.action;
    entry.parameter.Assign(row.parameter);
    entry.menuNumber = row.menu;
  }
  for (std::uint8_t& parent : ParentMenu) parent = 0;
  for (const BuiltInParent& parent : kBuiltInParents) ParentMenu[parent.menu] = parent.parent;
  for (std::uint8_t& cursor : MenuCursor) cursor = 1;
}
