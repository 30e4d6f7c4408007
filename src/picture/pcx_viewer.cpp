#include "picture/pcx_viewer.h"

#include "picture/pcx_decoding.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/timer_bios.h"
#include "platform/vga_ports.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"

namespace {

constexpr std::uint16_t kBlockSize = 4096;
constexpr std::uint16_t kFrameSegment = 0xA000;
constexpr std::uint8_t kFullLevel = 16;

// The working state of one showing, all of fixed size.
struct PictureReading {
  pc::DosFile file;
  std::int32_t fileSize;
  std::int32_t bytesRead;
  std::uint8_t readBlock[kBlockSize];
  std::uint16_t blockLength;
  std::uint32_t blockPosition;  // the next byte to decode, from 0
  PcxDecoding decoding;
  std::int32_t restLength;
  FileTail tail;
  Palette palette;
};

// Every file operation is tested; a failure ends the showing.
bool FileOperationSucceeded() { return pc::IoResult() == pc::kNoError; }

// All 256 DAC entries from index 0: the index steps on after each blue, so
// one string of 768 components to the data port sets them in order, as 256
// writes of one entry each would. Interrupts stay off for the string, so no
// handler can touch the DAC between the components of an entry.
void WriteDac(const Palette& components) {
  pc::OutPort(0x3C8, 0);
  pc::DisableInterrupts();
  pc::OutPortBytes(0x3C9, components.data(), kPaletteSize);
  pc::EnableInterrupts();
}

void BlackenDac() { WriteDac(Palette{}); }

bool OpenPicture(PictureReading& reading, std::string_view picturePath) {
  pc::OpenExisting(reading.file, picturePath, 1);
  return FileOperationSucceeded();
}

bool QueryFileSize(PictureReading& reading) {
  reading.fileSize = pc::FileSize(reading.file);
  return FileOperationSucceeded();
}

bool FileAtEnd(PictureReading& reading, bool& atEnd) {
  atEnd = pc::AtEof(reading.file);
  return FileOperationSucceeded();
}

// Reads the next block (4096 bytes, or all unread bytes when fewer are left)
// and adds what lies after the header to the file's tail.
bool ReadBlock(PictureReading& reading) {
  const std::int32_t unread = reading.fileSize - reading.bytesRead;
  const auto wanted = static_cast<std::uint16_t>(unread >= kBlockSize ? kBlockSize : unread);
  // Nothing left by the size while the file is not at its end: it grew
  // after the size was taken. Reading on would never finish.
  if (wanted == 0) return false;
  const std::uint32_t got = pc::BlockRead(reading.file, reading.readBlock, wanted);
  if (!FileOperationSucceeded() || got != wanted) return false;
  const bool firstBlock = reading.bytesRead == 0;
  reading.blockLength = wanted;
  reading.bytesRead += wanted;
  reading.blockPosition = 0;
  if (firstBlock) reading.blockPosition = kPcxHeaderSize;
  if (reading.blockPosition < reading.blockLength)
    KeepFileTail(reading.tail, reading.readBlock + reading.blockPosition, reading.blockLength - reading.blockPosition);
  return true;
}

void CopyLineToScreen(const PcxDecoding& decoding) {
  const auto offset = static_cast<std::uint16_t>((decoding.line - 1) * kScreenWidth);
  pc::CopyToVideo(kFrameSegment, offset, decoding.lineBuffer.data(), kScreenWidth);
}

void DecodeBlock(PictureReading& reading) {
  PcxDecoding& decoding = reading.decoding;
  while (!PictureComplete(decoding) &&
         DecodeLine(decoding, reading.readBlock, reading.blockLength, reading.blockPosition)) {
    CopyLineToScreen(decoding);
    StartNextLine(decoding);
  }
}

// The header's line length is taken from the first block. A file of 128
// bytes or fewer holds no picture data: nothing is decoded.
bool RunBlockLoop(PictureReading& reading) {
  bool atEnd = false;
  if (!FileAtEnd(reading, atEnd)) return false;
  while (!atEnd && !PictureComplete(reading.decoding)) {
    const bool firstBlock = reading.bytesRead == 0;
    if (!ReadBlock(reading)) return false;
    if (firstBlock && reading.blockLength >= kPcxHeaderSize)
      StartDecoding(reading.decoding, LineLengthOfHeader(reading.readBlock));
    DecodeBlock(reading);
    if (!FileAtEnd(reading, atEnd)) return false;
  }
  return true;
}

// The rest: the bytes of the block after the last one consumed, then every
// unread byte of the file, read now. Only its length and the file's tail
// are kept, so no buffer fills beyond its size however much is left.
bool GatherRest(PictureReading& reading) {
  reading.restLength = 0;
  if (reading.blockPosition < reading.blockLength)
    reading.restLength = static_cast<std::int32_t>(reading.blockLength - reading.blockPosition);
  while (reading.bytesRead < reading.fileSize) {
    if (!ReadBlock(reading)) return false;
    reading.restLength += reading.blockLength;
  }
  return true;
}

bool ClosePicture(PictureReading& reading) {
  pc::CloseFile(reading.file);
  return FileOperationSucceeded();
}

// Opens the file, decodes it block by block into video memory, closes it and
// takes the palette from its end if it has one. False when a file operation
// failed.
bool ReadPicture(PictureReading& reading, std::string_view picturePath, bool& hasPalette) {
  hasPalette = false;
  if (!OpenPicture(reading, picturePath)) return false;
  reading.bytesRead = 0;
  reading.blockLength = 0;
  reading.blockPosition = 0;
  reading.tail.length = 0;
  StartDecoding(reading.decoding, 0);
  if (!QueryFileSize(reading) || !RunBlockLoop(reading) || !GatherRest(reading)) {
    pc::CloseFile(reading.file);
    pc::IoResult();  // the first failure decided it; the close's outcome changes nothing
    return false;
  }
  if (!ClosePicture(reading)) return false;
  hasPalette = TakePalette(reading.restLength, reading.tail, reading.palette);
  return true;
}

// The start of a vertical retrace: wait while bit 3 of 3DAh is 1, then
// while it is 0. The monochrome adapter has no retrace signal (its 3DAh
// reads FFh), so the wait also ends once the BIOS tick count has moved on
// twice: after 55 to 110 ms, 4 to 8 frames, where a VGA's retrace comes
// within one frame (14.3 ms). A fade there lasts under two seconds instead
// of for ever.
void WaitForRetraceStart() {
  constexpr std::uint32_t kLongestWaitTicks = 2;
  const std::uint32_t start = pc::ReadTimerTicks();
  auto timedOut = [start] { return pc::ReadTimerTicks() - start >= kLongestWaitTicks; };
  while ((pc::InPort(0x3DA) & 0x08) != 0 && !timedOut()) {
  }
  while ((pc::InPort(0x3DA) & 0x08) == 0 && !timedOut()) {
  }
}

void SetPaletteLevel(const Palette& palette, std::uint8_t level) {
  Palette faded;
  for (std::size_t i = 0; i < kPaletteSize; ++i) faded[i] = FadeComponent(palette[i], level);
  WriteDac(faded);
}

void FadeIn(const Palette& palette) {
  for (std::uint8_t level = 1; level <= kFullLevel; ++level) {
    WaitForRetraceStart();
    SetPaletteLevel(palette, level);
  }
}

void FadeOut(const Palette& palette) {
  for (int level = kFullLevel - 1; level >= 0; --level) {
    WaitForRetraceStart();
    SetPaletteLevel(palette, static_cast<std::uint8_t>(level));
  }
}

}  // namespace

// When a file operation fails (a missing file or folder, a read error, a
// block shorter than asked) no picture can come: the viewer returns to text
// mode at once, without waiting for a key at a black screen, and the caller
// goes on as after a showing.
void ShowPcxPicture(std::string_view picturePath, std::uint8_t inColour) {
  pc::SetVideoMode(0x13);
  BlackenDac();
  PictureReading reading{};
  bool hasPalette = false;
  if (ReadPicture(reading, picturePath, hasPalette)) {
    if (hasPalette) {
      if (inColour == 0) TurnGrey(reading.palette);
      FadeIn(reading.palette);
    }
    pc::ConsoleReadKey();
    if (hasPalette) FadeOut(reading.palette);
  }
  pc::SetVideoMode(0x03);
}
