#include "colours/colour_editor.h"

#include <cstdint>

#include "colours/colour_editor_lists.h"
#include "colours/colour_editor_panel.h"
#include "platform/console.h"
#include "platform/screen_kind_port.h"
#include "screen/frame.h"
#include "state/key_codes.h"
#include "state/settings_record.h"
#include "state/shared_variables.h"

namespace {

constexpr int kChartColumns = 32, kChartRows = 8, kColourBlocks = 2, kColourRows = 8;

// Rebuilt each time the editor opens.
struct EditorState {
  int classCursor = 1;
  int componentCursor = 1;
  int charColumn = 1, charRow = 1;     // in the character chart
  int colourBlock = 1, colourRow = 1;  // in the colour chart
};
EditorState Editor;

struct EditorKey {
  bool extended;
  std::uint8_t scanCode;
};

// One key into LastKey; after an extended key LastKey is 254, so that a
// scan code is never taken for Enter or Esc.
EditorKey ReadEditorKey() {
  LastKey = pc::ConsoleReadKey();
  if (LastKey != ExtendedKey) return {false, 0};
  const std::uint8_t scanCode = pc::ConsoleReadKey();
  LastKey = KeyHandled;
  return {true, scanCode};
}

bool EndingKey() { return LastKey == EnterKey || LastKey == EscKey; }

int Wrap(int value, int last) {
  if (value < 1) return last;
  if (value > last) return 1;
  return value;
}

// Home, Up, End and Down in a list of `count` positions.
int MoveInList(int position, std::uint8_t scanCode, int count) {
  if (scanCode == HomeScan) position = 1;
  if (scanCode == UpScan) --position;
  if (scanCode == EndScan) position = count;
  if (scanCode == DownScan) ++position;
  return Wrap(position, count);
}

void MoveClassBar(std::uint8_t scanCode) {
  ToggleListBar(ClassRow(Editor.classCursor));
  Editor.classCursor = MoveInList(Editor.classCursor, scanCode, kClassCount);
  ToggleListBar(ClassRow(Editor.classCursor));
}

int PickedCode() { return (Editor.charRow - 1) * kChartColumns + (Editor.charColumn - 1); }

void MoveCharacter(std::uint8_t scanCode) {
  if (scanCode == UpScan) Editor.charRow = Wrap(Editor.charRow - 1, kChartRows);
  if (scanCode == DownScan) Editor.charRow = Wrap(Editor.charRow + 1, kChartRows);
  if (scanCode == LeftScan) Editor.charColumn = Wrap(Editor.charColumn - 1, kChartColumns);
  if (scanCode == RightScan) Editor.charColumn = Wrap(Editor.charColumn + 1, kChartColumns);
}

// Leaves LastKey at Enter (a code is picked) or Esc.
void PickCharacter() {
  Editor.charColumn = 1;
  Editor.charRow = 1;
  ToggleCharacterMark(Editor.charColumn, Editor.charRow);
  do {
    const EditorKey key = ReadEditorKey();
    if (key.extended) {
      ToggleCharacterMark(Editor.charColumn, Editor.charRow);
      MoveCharacter(key.scanCode);
      ToggleCharacterMark(Editor.charColumn, Editor.charRow);
    }
  } while (!EndingKey());
  ToggleCharacterMark(Editor.charColumn, Editor.charRow);
}

// True on Enter; on Esc the bar is off again.
bool ChooseComponent() {
  ToggleListBar(ComponentRow(Editor.componentCursor));
  do {
    const EditorKey key = ReadEditorKey();
    if (key.extended) {
      ToggleListBar(ComponentRow(Editor.componentCursor));
      Editor.componentCursor = MoveInList(Editor.componentCursor, key.scanCode, kComponentCount);
      ToggleListBar(ComponentRow(Editor.componentCursor));
    }
  } while (!EndingKey());
  if (LastKey == EscKey) ToggleListBar(ComponentRow(Editor.componentCursor));
  return LastKey == EnterKey;
}

// A background colour has three bits, so only the left block (0-7) is open.
void MoveColour(std::uint8_t scanCode) {
  if (scanCode == UpScan) Editor.colourRow = Wrap(Editor.colourRow - 1, kColourRows);
  if (scanCode == DownScan) Editor.colourRow = Wrap(Editor.colourRow + 1, kColourRows);
  if (scanCode == LeftScan) Editor.colourBlock = Wrap(Editor.colourBlock - 1, kColourBlocks);
  if (scanCode == RightScan) Editor.colourBlock = Wrap(Editor.colourBlock + 1, kColourBlocks);
  if (Editor.componentCursor == BackgroundComponent && Editor.colourBlock == 2) Editor.colourBlock = 1;
}

// True on Enter.
bool ChooseColour() {
  Editor.colourBlock = 1;
  Editor.colourRow = 1;
  ShowColourRow(Editor.colourBlock, Editor.colourRow, true);
  do {
    const EditorKey key = ReadEditorKey();
    if (key.extended) {
      ShowColourRow(Editor.colourBlock, Editor.colourRow, false);
      MoveColour(key.scanCode);
      ShowColourRow(Editor.colourBlock, Editor.colourRow, true);
    }
  } while (!EndingKey());
  ShowColourRow(Editor.colourBlock, Editor.colourRow, false);
  return LastKey == EnterKey;
}

std::uint8_t EditedValue(std::uint8_t old) {
  if (Editor.componentCursor == BlinkComponent) return static_cast<std::uint8_t>(old ^ 0x80);
  if (Editor.componentCursor == BackgroundComponent)
    return static_cast<std::uint8_t>((old & 0x80) | (old & 0x0F) | ((Editor.colourRow - 1) * 16));
  return static_cast<std::uint8_t>((old & 0xF0) | ((Editor.colourBlock - 1) * 8 + (Editor.colourRow - 1)));
}

// Changes every selected entry of indices 1-261 by the chosen component.
void EditSelectedEntries(int editClass) {
  const int picked = PickedCode();
  for (int index = 1; index < kColourTableSize; ++index)
    if (ClassHolds(editClass, index, picked)) Settings.ColourTable[index] = EditedValue(Settings.ColourTable[index]);
}

// The class bar is redrawn at once, so that it shows the new highlight.
void SetHighlight() {
  ToggleListBar(ClassRow(Editor.classCursor));
  Settings.HighlightXor = static_cast<std::uint8_t>(Editor.colourRow - 1);
  ToggleListBar(ClassRow(Editor.classCursor));
}

void Refresh(int editClass) {
  DrawCharacterChart();
  if (editClass != HighlightClass) ToggleListBar(ComponentRow(Editor.componentCursor));
}

// Esc in the component or the colour choice only returns to the class list.
void RunEdit(int editClass) {
  Editor.componentCursor = BackgroundComponent;
  if (editClass != HighlightClass && !ChooseComponent()) return;
  if (Editor.componentCursor == BlinkComponent) {
    EditSelectedEntries(editClass);
  } else if (ChooseColour()) {
    if (editClass == HighlightClass)
      SetHighlight();
    else
      EditSelectedEntries(editClass);
  }
  Refresh(editClass);
}

}  // namespace

void RunColourEditor() {
  Editor = EditorState{};
  DrawColourEditorPanel();
  pc::PostScreenKind(pc::ScreenKind::ColourEditor);
  int chosenClass = 0;
  bool leaving = false;
  do {
    const EditorKey key = ReadEditorKey();
    if (key.extended) MoveClassBar(key.scanCode);
    chosenClass = LastKey == EnterKey ? Editor.classCursor : 0;
    if (chosenClass == SingleCharacterClass) PickCharacter();
    // Esc in the class list or while picking ends the editor.
    leaving = LastKey == EscKey || chosenClass == LeaveClass;
    if (chosenClass >= 1 && chosenClass < LeaveClass && !leaving) RunEdit(chosenClass);
  } while (!leaving);
  DrawTitleBarCentred();
  DrawBackground();
}
