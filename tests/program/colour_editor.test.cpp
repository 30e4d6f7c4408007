/*
 * Drives the colour editor with scripted keys and checks what it leaves behind: the settings
 * record after an edit, and the screen cell by cell. A script that leaves the editor tests the
 * final result, while one that stops short leaves the screen as it was in the middle of a choice.
 * Settings is shared by the program and the tests, so the fixture keeps a copy of the default
 * scheme, and the tests that go through a table of cases restore it before each one. The expected
 * panel is computed from its geometry and the colour tables, not taken from the editor's own
 * drawing.
 */
#include "colours/colour_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "colours/settings.h"
#include "platform/host.h"
#include "platform/video_memory.h"
#include "program/editor_class_codes.h"
#include "screen/frame.h"
#include "state/shared_variables.h"
#include "support/iconv_cwi2.h"
#include "support/machine_fixture.h"
#include "support/program/program_test.h"

using namespace testing_support;

namespace {

// UTF-8 to CWI-2 through the C library, not through the program's table.
std::string ToCwi2(const std::string& utf8) { return IconvUtf8ToCwi2(utf8).value_or(""); }

class ColourEditorTest : public ProgramTest {
 protected:
  // The copy in `defaults` is taken last, when the scheme has been built, so that restoring it
  // brings back the mode as well as the colours.
  void SetUp() override {
    ProgramTest::SetUp();
    Settings.MonoMode = 0;
    BuildDefaultScheme();
    VideoKind = 1;
    defaults = Settings;
  }

  // True when the editor ended by itself; false when it was still waiting
  // for a key after the last one.
  bool RunEditor(const std::vector<pc::KeyStroke>& keys) {
    PressKeys(keys);
    // RunToEnd returns in two ways: the editor comes back and the function gives 0, or the host
    // ends the program because a key is wanted and none is left. The second leaves the screen as
    // the editor had it while waiting, which the panel tests rely on.
    const pc::RunOutcome outcome = pc::RunToEnd([] {
      RunColourEditor();
      return 0;
    });
    if (outcome.endedByHost) {
      EXPECT_EQ(outcome.exitCode, 3);
    }
    return !outcome.endedByHost;
  }

  std::uint8_t Table(int index) { return Settings.ColourTable[index]; }

  SettingsRecord defaults{};
};

// Key lists are built from these.
std::vector<pc::KeyStroke> Times(int count, pc::KeyStroke key) { return std::vector<pc::KeyStroke>(count, key); }
// Joins pieces of a script. Each piece is itself a list, so single keys are written in their own
// braces, as in {kEsc}.
std::vector<pc::KeyStroke> Keys(std::initializer_list<std::vector<pc::KeyStroke>> parts) {
  std::vector<pc::KeyStroke> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}
// A character of 0 marks an extended key, which is then named by its scan code, so that 13 as
// Enter and 13 as a scan code look different in a failure message.
std::string Describe(const std::vector<pc::KeyStroke>& keys) {
  std::string text;
  for (const pc::KeyStroke& key : keys)
    text += key.character != 0 ? " " + std::to_string(key.character) : " ext:" + std::to_string(key.scanCode);
  return text;
}

// ---------------------------------------------------------------------------
// Edits: key scripts, what they change and what they leave alone.

struct Change {
  // Pairs of first and last index, both included, so {1, 1} is the single entry 1.
  CodeRanges indices;
  // The whole attribute, not just the part edited: foreground in bits 0 to 3, background in bits 4
  // to 6, blinking in bit 7. Foreground 4 and then background 1 give 1 * 16 + 4 = 20; blinking
  // turns a 6 into 128 + 6 = 134.
  std::uint8_t value;
};

struct EditCase {
  const char* name;
  std::vector<pc::KeyStroke> keys;  // from opening to leaving the editor
  std::vector<Change> changes;      // every other entry keeps its default
  std::vector<int> kept;            // entries worth naming that must keep theirs
  // The default value, which the Menü cases replace with the chosen row minus 1: row 1 gives 0 and
  // row 8 gives 7.
  std::uint8_t highlightXor = 5;
};

// These pieces depend on where the bars stand. Down and Enter mean Kisbetűk from the first class
// but Előtérszín from the first component, and colour 4 is four rows below colour 0, where the
// choice opens. After an edit the class bar stays on its class, so a second edit of that class
// begins with Enter alone.
const std::vector<pc::KeyStroke> kKisbetuk = {kDown, kEnter};
const std::vector<pc::KeyStroke> kEloterszin = {kDown, kEnter};
const std::vector<pc::KeyStroke> kVillogas = {kEnd, kEnter};
const std::vector<pc::KeyStroke> kColour4 = Keys({Times(4, kDown), {kEnter}});

// The colour choice has 8 rows and, for the foreground, a right block that adds 8: Right and six
// times Down is 8 + 6 = 14. The character chart is 32 wide and 8 high and wraps both ways: Left
// and Up from code 0 reach 7 * 32 + 31 = 255. Villogás flips the blinking bit, so using it twice
// restores the default. Code 0 keeps its entry whatever is chosen for its background or blinking.
const std::vector<EditCase> kEditCases = {
    {"Kisbetűk, Előtérszín, colour 4", Keys({kKisbetuk, kEloterszin, kColour4, {kEsc}}), {{kLowerCaseCodes, 4}}, {65}},
    {"Egyéb, Háttérszín, colour 1",
     {kUp, kUp, kEnter, kEnter, kDown, kEnter, kEsc},
     {{kOtherCodes, 29}, {kShadeAndBlockCodes, 22}},
     {48}},
    {"Számok, Villogás", Keys({Times(4, kDown), {kEnter}, kVillogas, {kEsc}}), {{kDigitCodes, 134}}, {176}},
    {"Számok, Villogás twice",
     Keys({Times(4, kDown), {kEnter}, kVillogas, {kEnter}, kVillogas, {kEsc}}),
     {},
     {48, 57, 176}},
    {"Számok, Up wraps to Villogás", Keys({Times(4, kDown), {kEnter, kUp, kEnter, kEsc}}), {{kDigitCodes, 134}}, {}},
    {"Menü, row 1", {kEnd, kUp, kUp, kEnter, kEnter, kEsc}, {}, {}, 0},
    {"Menü, Up wraps to row 8, Right stays in the left block",
     {kEnd, kUp, kUp, kEnter, kUp, kRight, kEnter, kEsc},
     {},
     {},
     7},
    {"Fejléc, Előtérszín, colour 14",
     Keys({Times(7, kDown), {kEnter}, kEloterszin, {kRight}, Times(6, kDown), {kEnter, kEsc}}),
     {{{{TitleBarSlot, TitleBarSlot}}, 14}},
     {PatternSlot}},
    {"Háttérminta, Háttérszín, colour 1",
     {kUp, kUp, kUp, kUp, kEnter, kEnter, kDown, kEnter, kEsc},
     {{{{PatternSlot, PatternSlot}}, 25}},
     {TitleBarSlot}},
    {"Kisbetűk, Előtérszín, right block row 3",
     Keys({kKisbetuk, kEloterszin, {kRight, kDown, kDown, kEnter, kEsc}}),
     {{kLowerCaseCodes, 10}},
     {}},
    {"Kisbetűk, Előtérszín, Left wraps to the right block",
     Keys({kKisbetuk, kEloterszin, {kLeft, kDown, kEnter, kEsc}}),
     {{kLowerCaseCodes, 9}},
     {}},
    {"Kisbetűk twice: foreground 4, then background 1",
     Keys({kKisbetuk, kEloterszin, kColour4, {kEnter, kEnter, kDown, kEnter, kEsc}}),
     {{kLowerCaseCodes, 20}},
     {65}},
    {"Egy karakter, code 0, Háttérszín", {kEnter, kEnter, kEnter, kDown, kEnter, kEsc}, {}, {}},
    {"Egy karakter, code 0, Villogás", Keys({{kEnter, kEnter}, kVillogas, {kEsc}}), {}, {}},
    {"Egy karakter, Right picks code 1",
     Keys({{kEnter, kRight, kEnter}, kEloterszin, kColour4, {kEsc}}),
     {{{{1, 1}}, 4}},
     {2, 32}},
    {"Egy karakter, Left and Up wrap to code 255",
     Keys({{kEnter, kLeft, kUp, kEnter}, kEloterszin, {kDown, kEnter, kEsc}}),
     {{{{255, 255}}, 1}},
     {}},
    {"Egy karakter, Right and Down wrap back",
     Keys({{kEnter, kLeft, kRight, kRight, kUp, kDown, kDown, kEnter}, kVillogas, {kEsc}}),
     {{{{33, 33}}, 131}},
     {}},
    {"Esc in the component list keeps the class bar",
     Keys({kKisbetuk, {kEsc, kEnter}, kEloterszin, kColour4, {kEsc}}),
     {{kLowerCaseCodes, 4}},
     {}},
    {"Esc in the colour choice keeps the class bar",
     Keys({kKisbetuk, kEloterszin, {kDown, kEsc, kEnter}, kEloterszin, kColour4, {kEsc}}),
     {{kLowerCaseCodes, 4}},
     {}},
    {"Esc in the Menü colour choice", {kEnd, kUp, kUp, kEnter, kDown, kEsc, kEsc}, {}, {}},
    {"Esc while picking ends the editor", {kEnter, kRight, kEsc}, {}, {}},
    {"Esc in the class list", {kEsc}, {}, {}},
    {"Vissza", {kUp, kEnter}, {}, {}},
    {"End is Vissza", {kEnd, kEnter}, {}, {}},
    {"Down from Vissza wraps to the first class",
     Keys({{kEnd, kDown, kDown, kEnter}, kEloterszin, kColour4, {kEsc}}),
     {{kLowerCaseCodes, 4}},
     {}},
    {"Home goes to the first class",
     Keys({{kDown, kDown, kHome}, kKisbetuk, kEloterszin, kColour4, {kEsc}}),
     {{kLowerCaseCodes, 4}},
     {}},
    {"Other keys and scan codes 13 and 27 are ignored",
     {Key('x'), kSpace,    kPgDn, Ext(13), Ext(27), kDown, kEnter, Key('q'), Ext(27), kPgUp, kDown,
      kEnter,   Key('\t'), kHome, Ext(13), kDown,   kDown, kDown,  kDown,    kEnter,  kEsc},
     {{kLowerCaseCodes, 4}},
     {}},
};

TEST_F(ColourEditorTest, EditsChangeExactlyTheSelectedEntries) {
  for (const EditCase& c : kEditCases) {
    SCOPED_TRACE(std::string(c.name) + ", keys:" + Describe(c.keys));
    // Both the settings and the key queue are reset, so keys left over by a failed case cannot run
    // into the next one.
    Settings = defaults;
    host.keys.clear();
    ASSERT_TRUE(RunEditor(c.keys)) << "the editor did not end";
    // Together with the check above this pins the exact end of the script: the editor must not
    // want another key, nor leave before the last one.
    EXPECT_TRUE(host.keys.empty()) << host.keys.size() << " keys left: the editor ended too early";

    // The expected table starts as a full copy of the defaults and takes only the listed changes.
    // Comparing all entries with it also finds a write to an entry that no case mentions.
    std::vector<int> expected(defaults.ColourTable, defaults.ColourTable + kColourTableSize);
    for (const Change& change : c.changes)
      for (int index : Expand(change.indices)) expected[static_cast<std::size_t>(index)] = change.value;
    // The full comparison below covers these entries too; here a failure says that the entry lies
    // just outside the edited class, such as 65 beside the small letters.
    for (int index : c.kept)
      EXPECT_EQ(Table(index), defaults.ColourTable[index]) << "entry " << index << " must keep its value";
    for (int index = 0; index < kColourTableSize; ++index)
      EXPECT_EQ(Table(index), expected[static_cast<std::size_t>(index)]) << "entry " << index;
    EXPECT_EQ(Settings.HighlightXor, c.highlightXor);
    EXPECT_EQ(Settings.MonoMode, 0);
    EXPECT_EQ(Settings.MenuAlignment, 1);
    EXPECT_EQ(Settings.BackgroundMode, 1);
  }
}

TEST_F(ColourEditorTest, NeverWritesTheSettingsFile) {
  // A real edit is made first, since a run without changes would give no reason to save anything.
  ASSERT_TRUE(RunEditor(Keys({kKisbetuk, kEloterszin, kColour4, {kEsc}})));
  EXPECT_FALSE(std::filesystem::exists(folder / "REVO6.CFG"));
}

// ---------------------------------------------------------------------------
// The panel, cell by cell.

struct Cell {
  std::uint8_t character, attribute;
};

// The components stand on rows 6 to 8 and the classes on rows 10 to 21, in the order in which the
// bar visits them. Seven times Down from the first class therefore reaches row 17, Fejléc, and Up
// from the first class wraps to row 21, Vissza.
const std::vector<std::pair<int, std::string>> kLabels = {
    {6, "Háttérszín"}, {7, "Előtérszín"},   {8, "Villogás"}, {10, "Egy karakter"}, {11, "Kisbetűk"},
    {12, "Nagybetűk"}, {13, "Irásjelek"},   {14, "Számok"},  {15, "Görög betűk"},  {16, "Keretek"},
    {17, "Fejléc"},    {18, "Háttérminta"}, {19, "Menü"},    {20, "Egyéb"},        {21, "Vissza"},
};

// What the panel shows in a cell of rows 4-23, columns 13-68 with no bar
// and no mark, by the geometry of the panel: drawn with `settings`, the
// character chart last drawn from `chartTable`.
Cell PanelCell(int row, int column, const SettingsRecord& settings, const std::uint8_t* chartTable) {
  const std::uint8_t* table = settings.ColourTable;
  // Frame and label characters take their attribute from the table entry of their own code, so
  // they are coloured like the same characters in an article.
  auto tableCell = [table](int character) { return Cell{static_cast<std::uint8_t>(character), table[character]}; };
  // The rows of the frame are tested before its columns, because the corners belong to both and
  // have characters of their own.
  if (row == 4) return tableCell(column == 13 ? 218 : column == 68 ? 183 : 196);
  if (row == 23) return tableCell(column == 13 ? 212 : column == 68 ? 188 : 205);
  if (column == 13) return tableCell(179);
  if (column == 68) return tableCell(186);
  // The chart holds 8 rows of 32 codes. Row 6, column 31 is 1 * 32 + 16 = 48, the digit 0.
  if (row <= 12 && column >= 15 && column <= 46) {
    const int code = (row - 5) * 32 + (column - 15);
    return {static_cast<std::uint8_t>(code), chartTable[code]};
  }
  // Character 219 fills its whole cell with the foreground, so the attribute equals the colour
  // shown: 0 to 7 in the left block, 8 to 15 in the right one.
  if (row >= 14 && row <= 21 && column >= 16 && column <= 25) return {219, static_cast<std::uint8_t>(row - 14)};
  if (row >= 14 && row <= 21 && column >= 26 && column <= 35) return {219, static_cast<std::uint8_t>(8 + row - 14)};
  for (const auto& [labelRow, utf8] : kLabels) {
    if (labelRow != row) continue;
    // Converted before it is measured, because an accented letter takes two bytes in UTF-8 and one
    // in CWI-2, and the length has to count cells.
    const std::string label = ToCwi2(utf8);
    const int length = static_cast<int>(label.size());
    // Labels have 16 columns from column 50. With alignment 1 they are centred, an odd remainder
    // going to the right: the 11 letters of Háttérminta start at 50 + 5 / 2 = 52. Otherwise they
    // start in column 50.
    const int first = settings.MenuAlignment == 1 ? 50 + (16 - length) / 2 : 50;
    if (column >= first && column < first + length)
      return tableCell(static_cast<std::uint8_t>(label[static_cast<std::size_t>(column - first)]));
  }
  return {' ', 0};
}

// Put into all cells before the editor runs. A cell outside the panel that no longer shows it was
// overwritten by the editor.
constexpr Cell kOutside{'x', 0x1E};

class ColourEditorPanelTest : public ColourEditorTest {
 protected:
  void FillScreen() {
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        // A row takes 160 bytes, and each cell has its character at the even offset and its
        // attribute right after it.
        pc::PokeByte(0xB800, static_cast<std::uint16_t>((row - 1) * 160 + (column - 1) * 2), kOutside.character);
        pc::PokeByte(0xB800, static_cast<std::uint16_t>((row - 1) * 160 + (column - 1) * 2 + 1), kOutside.attribute);
      }
  }

  // The screen as expected, given the rows with their bar on and the
  // blinking colour (-1 for none).
  Cell Expected(int row, int column, const std::vector<int>& barRows, int blinkingColour,
                const SettingsRecord& drawnWith) {
    // The layers follow in order: filler outside the panel, then the plain panel cell, then the
    // blinking colour, then the bar.
    if (row < 4 || row > 23 || column < 13 || column > 68) return kOutside;
    // The chart is taken from the settings as they are now, the frame and labels from `drawnWith`,
    // because an edit redraws only the chart.
    Cell cell = PanelCell(row, column, drawnWith, Settings.ColourTable);
    // In the two blocks the attribute is the colour number, so comparing them finds the marked
    // row. With -1 nothing matches.
    if (row >= 14 && row <= 21 && column >= 16 && column <= 35 && cell.attribute == blinkingColour)
      cell.attribute += 128;
    // The bar reaches one column beyond the 16 label columns on both sides, from 49 to 66.
    const bool bar = column >= 49 && column <= 66 && std::find(barRows.begin(), barRows.end(), row) != barRows.end();
    // Multiplying by 16 moves the value into the background bits. The default 5 turns attribute 0
    // into 80, and a second XOR would restore it. With 0 the bar is still there but cannot be
    // seen, which is what Menü row 1 expects. The current value is used, so a new choice shows on
    // the bar at once.
    if (bar) cell.attribute ^= static_cast<std::uint8_t>(Settings.HighlightXor * 16);
    return cell;
  }

  void ExpectScreen(const std::vector<int>& barRows, const SettingsRecord& drawnWith, int blinkingColour = -1) {
    // Stops at ten cells, because a panel shifted by one column would otherwise report hundreds.
    int mismatches = 0;
    for (int row = 1; row <= 25 && mismatches < 10; ++row)
      for (int column = 1; column <= 80 && mismatches < 10; ++column) {
        const Cell expected = Expected(row, column, barRows, blinkingColour, drawnWith);
        const Cell shown{CharAt(row, column), AttrAt(row, column)};
        if (shown.character == expected.character && shown.attribute == expected.attribute) continue;
        ++mismatches;
        ADD_FAILURE() << "row " << row << ", column " << column << ": shows " << int{shown.character} << "/"
                      << int{shown.attribute} << ", expected " << int{expected.character} << "/"
                      << int{expected.attribute};
      }
  }
};

TEST_F(ColourEditorPanelTest, OpensWithTheGeometryOfThePanel) {
  for (int alignment : {1, 2}) {
    SCOPED_TRACE("MenuAlignment " + std::to_string(alignment));
    Settings = defaults;
    Settings.MenuAlignment = static_cast<std::uint8_t>(alignment);
    FillScreen();
    // With no keys the editor stops at its first wait, so the screen shows the panel as it opens,
    // with the bar on the first class.
    ASSERT_FALSE(RunEditor({}));
    ExpectScreen({10}, Settings);
  }
}

TEST_F(ColourEditorPanelTest, ChartCellOfRowAndColumnShowsItsCode) {
  FillScreen();
  ASSERT_FALSE(RunEditor({}));
  for (int y = 5; y <= 12; ++y)
    for (int x = 15; x <= 46; ++x) ASSERT_EQ(CharAt(y, x), (y - 5) * 32 + (x - 15)) << "row " << y << ", column " << x;
}

// The scripts stop without leaving the editor, since leaving it would draw the background over the
// bars.
struct BarCase {
  const char* name;
  std::vector<pc::KeyStroke> keys;
  std::vector<int> barRows;  // class bar first, then the component bar if on
  int blinkingColour = -1;   // the colour chart row marked in the colour choice
};

// The class bar stays on while the component list and the colour choice are open, and the
// component bar stays on during the colour choice. An edit or Esc removes the component bar and
// the blinking row together. Menü goes straight to the colours, so it has no component bar.
const std::vector<BarCase> kBarCases = {
    {"opening", {}, {10}},
    {"Up from the first class", {kUp}, {21}},
    {"End", {kEnd}, {21}},
    {"End, Home", {kEnd, kHome}, {10}},
    {"Down, Down", {kDown, kDown}, {12}},
    {"Left and Right do nothing", {kLeft, kRight}, {10}},
    {"component choice", {kDown, kEnter}, {11, 6}},
    {"End in the component list", {kDown, kEnter, kEnd}, {11, 8}},
    {"Up from Háttérszín", {kDown, kEnter, kUp}, {11, 8}},
    {"End, Home in the component list", {kDown, kEnter, kEnd, kHome}, {11, 6}},
    {"Esc in the component list", {kDown, kEnter, kEsc}, {11}},
    {"colour choice keeps the component bar", {kDown, kEnter, kDown, kEnter}, {11, 7}, 0},
    {"Esc in the colour choice", {kDown, kEnter, kDown, kEnter, kEsc}, {11}},
    {"after an edit", Keys({kKisbetuk, kEloterszin, kColour4}), {11}},
    {"after Villogás", Keys({kKisbetuk, kVillogas}), {11}},
    {"Menü opens no component bar", {kEnd, kUp, kUp, kEnter}, {19}, 0},
    {"Menü row 1 makes the bar invisible", {kEnd, kUp, kUp, kEnter, kEnter}, {19}},
    {"Menü row 3", {kEnd, kUp, kUp, kEnter, kDown, kDown, kEnter}, {19}},
};

// Also: after an edit the chart shows the new colours, while the frame and
// the labels keep those they were drawn with.
TEST_F(ColourEditorPanelTest, BarsFollowTheCursors) {
  for (const BarCase& c : kBarCases) {
    SCOPED_TRACE(std::string(c.name) + ", keys:" + Describe(c.keys));
    Settings = defaults;
    FillScreen();
    ASSERT_FALSE(RunEditor(c.keys));
    // The defaults are passed because the panel was drawn with them; Settings may already hold the
    // edited colours.
    ExpectScreen(c.barRows, defaults, c.blinkingColour);
    // Ends at the first failing case, so that one fault in the drawing does not repeat its list of
    // cells for all the others.
    if (HasFailure()) return;
  }
}

}  // namespace

namespace {

// Positions count from 1 within the chart, so column 1, row 1 is code 0 on screen column 15, row
// 5.
struct MarkCase {
  std::vector<pc::KeyStroke> keys;  // while picking
  int column, row;                  // the marked chart cell
};

// Both directions wrap without touching the other one: Left from column 1 goes to column 32 of the
// same row, and Up from row 1 to row 8 of the same column. Home, End, PgDn and ordinary characters
// leave the mark where it is.
const std::vector<MarkCase> kCharacterMarks = {
    {{}, 1, 1},
    {{kRight}, 2, 1},
    {{kLeft}, 32, 1},
    {{kLeft, kRight}, 1, 1},
    {{kDown}, 1, 2},
    {{kUp}, 1, 8},
    {{kUp, kDown}, 1, 1},
    {Keys({Times(31, kRight), Times(7, kDown)}), 32, 8},
    {{kHome, kEnd, kPgDn, Key('x'), Ext(13)}, 1, 1},
};

TEST_F(ColourEditorPanelTest, PickingBlinksOneChartCell) {
  for (const MarkCase& c : kCharacterMarks) {
    SCOPED_TRACE("keys while picking:" + Describe(c.keys));
    Settings = defaults;
    ASSERT_FALSE(RunEditor(Keys({{kEnter}, c.keys})));
    for (int code = 0; code <= 255; ++code) {
      const int row = 5 + code / 32, column = 15 + code % 32;
      const bool marked = row == 4 + c.row && column == 14 + c.column;
      // The mark flips the top bit of the attribute, which makes the character blink. All 256
      // cells are compared, so a mark left behind on the previous cell is found as well.
      ASSERT_EQ(AttrAt(row, column), defaults.ColourTable[code] ^ (marked ? 0x80 : 0)) << "code " << code;
    }
    // The mark belongs to the screen alone and must not get into the colour table, where it would
    // be kept as a setting.
    EXPECT_EQ(Settings.ColourTable[0], 0);
  }
}

TEST_F(ColourEditorPanelTest, PickingEndsWithoutTheMark) {
  // The second Enter takes code 33 and opens the component list, which is where the script stops.
  ASSERT_FALSE(RunEditor({kEnter, kRight, kDown, kEnter}));
  for (int code = 0; code <= 255; ++code)
    ASSERT_EQ(AttrAt(5 + code / 32, 15 + code % 32), defaults.ColourTable[code]) << "code " << code;
}

struct ColourMarkCase {
  const char* component;
  std::vector<pc::KeyStroke> keys;  // from opening, ending in the colour choice
  int block, row;                   // the blinking block row, 0 for none
};

// All but the Menü script go through Kisbetűk. Enter alone takes the first component, the
// background, and Down before it the second, the foreground.
const std::vector<pc::KeyStroke> kChooseBackground = {kDown, kEnter, kEnter};
const std::vector<pc::KeyStroke> kChooseForeground = {kDown, kEnter, kDown, kEnter};
const std::vector<pc::KeyStroke> kChooseHighlight = {kEnd, kUp, kUp, kEnter};

// A background has 8 colours, so Left and Right do nothing there, nor for Menü. The foreground has
// 16 in two blocks, and with just two of them Left and Right both go to the other block in the
// same row. Enter and Esc both end the choice and take the mark away.
const std::vector<ColourMarkCase> kColourMarks = {
    {"Háttérszín", kChooseBackground, 1, 1},
    {"Háttérszín", Keys({kChooseBackground, {kRight}}), 1, 1},
    {"Háttérszín", Keys({kChooseBackground, {kLeft}}), 1, 1},
    {"Háttérszín", Keys({kChooseBackground, {kDown, kRight}}), 1, 2},
    {"Háttérszín", Keys({kChooseBackground, {kUp}}), 1, 8},
    {"Háttérszín", Keys({kChooseBackground, {kUp, kDown}}), 1, 1},
    {"Előtérszín", kChooseForeground, 1, 1},
    {"Előtérszín", Keys({kChooseForeground, {kRight}}), 2, 1},
    {"Előtérszín", Keys({kChooseForeground, {kLeft}}), 2, 1},
    {"Előtérszín", Keys({kChooseForeground, {kRight, kRight}}), 1, 1},
    {"Előtérszín", Keys({kChooseForeground, {kRight, kUp, kUp}}), 2, 7},
    {"Előtérszín", Keys({kChooseForeground, {kHome, kEnd, Key('x')}}), 1, 1},
    {"Menü", Keys({kChooseHighlight, {kRight, kDown}}), 1, 2},
    {"Előtérszín, after Enter", Keys({kChooseForeground, {kRight, kEnter}}), 0, 0},
    {"Előtérszín, after Esc", Keys({kChooseForeground, {kRight, kEsc}}), 0, 0},
};

TEST_F(ColourEditorPanelTest, ColourChoiceBlinksOneBlockRow) {
  for (const ColourMarkCase& c : kColourMarks) {
    SCOPED_TRACE(std::string(c.component) + ", keys:" + Describe(c.keys));
    Settings = defaults;
    ASSERT_FALSE(RunEditor(c.keys));
    for (int row = 14; row <= 21; ++row)
      for (int column = 16; column <= 35; ++column) {
        // Works back from the cell to the colour it should show. Column 30, row 20 is block 2 and
        // colour 8 + 6 = 14, which becomes 142 when it is the marked row.
        const int block = column <= 25 ? 1 : 2;
        const int colour = (block - 1) * 8 + (row - 14);
        const bool marked = block == c.block && row == 13 + c.row;
        ASSERT_EQ(CharAt(row, column), 219);
        ASSERT_EQ(AttrAt(row, column), colour + (marked ? 128 : 0)) << "row " << row << ", column " << column;
      }
  }
}

TEST_F(ColourEditorTest, EndingRedrawsTitleBarAndBackground) {
  for (int background : {1, 2}) {
    SCOPED_TRACE("BackgroundMode " + std::to_string(background));
    Settings = defaults;
    Settings.BackgroundMode = static_cast<std::uint8_t>(background);
    ASSERT_TRUE(RunEditor({kEsc}));
    // The screen is saved before the two functions draw over it. If the editor called them on
    // leaving, drawing once more changes no cell, and what remained of the panel would differ.
    std::vector<std::uint8_t> shown;
    for (int offset = 0; offset < 4000; ++offset)
      shown.push_back(pc::PeekByte(0xB800, static_cast<std::uint16_t>(offset)));
    DrawTitleBarCentred();
    DrawBackground();
    for (int offset = 0; offset < 4000; ++offset)
      ASSERT_EQ(shown[static_cast<std::size_t>(offset)], pc::PeekByte(0xB800, static_cast<std::uint16_t>(offset)))
          << "row " << offset / 160 + 1 << ", column " << offset % 160 / 2 + 1;
  }
}

TEST_F(ColourEditorTest, TitleBarColourShowsOnceTheEditorEnds) {
  // Stops right after the edit with the editor still open. The chart must look as before, because
  // the title bar's entry is not one of the 256 character codes it shows.
  const auto keys = Keys({Times(7, kDown), {kEnter}, kEloterszin, {kRight}, Times(6, kDown), {kEnter}});
  ASSERT_FALSE(RunEditor(keys));
  for (int code = 0; code <= 255; ++code)
    ASSERT_EQ(AttrAt(5 + code / 32, 15 + code % 32), defaults.ColourTable[code]) << "chart, code " << code;
  // The first run was ended by the host and cannot go on, so the same keys are played again from
  // the default settings, this time with an Esc to leave.
  host.keys.clear();
  Settings = defaults;
  ASSERT_TRUE(RunEditor(Keys({keys, {kEsc}})));
  EXPECT_EQ(Settings.ColourTable[TitleBarSlot], 14);
  for (int column = 1; column <= 80; ++column) ASSERT_EQ(AttrAt(1, column), 14) << "title bar, column " << column;
}

TEST_F(ColourEditorTest, DrawsIntoTheMonochromeMemoryWhenItIsOnDisplay) {
  // The adapter sets up the machine and VideoKind tells the program which memory to draw into, so
  // both have to be changed.
  UseAdapter(pc::Adapter::Monochrome);
  VideoKind = 2;
  ASSERT_FALSE(RunEditor({}));
  EXPECT_EQ(CharAt(4, 13, 0xB000), 218);
  // The second chart cell must hold code 1. The last check then makes sure that the panel was not
  // drawn into the colour memory as well.
  EXPECT_EQ(CharAt(5, 15 + 1, 0xB000), 1);
  EXPECT_NE(CharAt(4, 13, 0xB800), 218);
}

}  // namespace
