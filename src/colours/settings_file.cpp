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
static_assert(kColourTableSize + 4 == issue::kSettingsFileSize, "the settings file's size as the page knows it");
void SettingsBlocks(Block (&blocks)[kBlocks]) {
  blocks[0] = {Settings.ColourTable, kColourTableSize};
  blocks[1] = {&Settings.MonoMode, 1};
  blocks[2] = {&Settings.HighlightXor, 1};
  blocks[3] = {&Settings.MenuAlignment, 1};
  blocks[4] = {&Settings.BackgroundMode, 1};
}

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
  // left a short file behind and lost the saved settings. The bytes go to a
  // new file of a unique name first, created exclusively (two readers saving
  // at once, or a link planted in the folder, cannot mix into it), which is
  // committed to the disk and only then renamed over the settings file. The
  // format is the same.
  pc::DosFile file;
  std::string newFile;
  if (!pc::CreateTempFile(file, "", newFile)) return false;
  Block blocks[kBlocks];
  SettingsBlocks(blocks);
  bool error = false;
  for (const Block& block : blocks) {
    if (pc::BlockWrite(file, block.bytes, block.length) != block.length || pc::IoResult() != 0) {
      error = true;
      break;
    }
  }
  if (!error) error = !pc::CommitFile(file);
  pc::CloseFile(file);
  error = pc::IoResult() != 0 || error;
  if (!error) error = !pc::ReplaceFile(newFile, SettingsFile);
  if (error) pc::EraseFile(newFile);
  pc::IoResult();
  return !error;
}
