#include <string>

#include "colours/settings.h"
#include "platform/dos_file.h"

namespace {

struct Block {
  std::uint8_t* bytes;
  std::uint32_t length;
};

// The five blocks of the file, in file order.
constexpr int kBlocks = 5;
void SettingsBlocks(Block (&blocks)[kBlocks]) {
  blocks[0] = {Settings.ColourTable, kColourTableSize};
  blocks[1] = {&Settings.MonoMode, 1};
  blocks[2] = {&Settings.HighlightXor, 1};
  blocks[3] = {&Settings.MenuAlignment, 1};
  blocks[4] = {&Settings.BackgroundMode, 1};
}

// A save goes to this file first and replaces the settings file only once
// every block is written, so a failed save keeps the settings saved before.
constexpr const char* kNewSettingsFile = "REVO6.$$$";

}  // namespace

bool LoadSettings() {
  pc::DosFile file;
  if (!pc::OpenExisting(file, SettingsFile, 1)) return false;
  Block blocks[kBlocks];
  SettingsBlocks(blocks);
  bool error = false;
  for (const Block& block : blocks) {
    if (pc::BlockRead(file, block.bytes, block.length) != block.length || pc::IoResult() != 0) {
      error = true;
      break;
    }
  }
  pc::CloseFile(file);
  pc::IoResult();
  if (error) {
    // MonoMode is the file's byte 262 when it held that many, else unchanged.
    BuildDefaultScheme();
    return false;
  }
  return true;
}

bool SaveSettings() {
  // The original wrote straight into the settings file, so a failed write
  // left a short file behind and lost the saved settings. Writing a new file
  // and renaming it over the old one keeps the same format.
  pc::DosFile file;
  if (!pc::CreateFile(file, kNewSettingsFile, 1)) return false;
  Block blocks[kBlocks];
  SettingsBlocks(blocks);
  bool error = false;
  for (const Block& block : blocks) {
    if (pc::BlockWrite(file, block.bytes, block.length) != block.length || pc::IoResult() != 0) {
      error = true;
      break;
    }
  }
  pc::CloseFile(file);
  error = pc::IoResult() != 0 || error;
  if (!error) error = !pc::ReplaceFile(kNewSettingsFile, SettingsFile);
  if (error) pc::EraseFile(kNewSettingsFile);
  pc::IoResult();
  return !error;
}
