// The small devices of the emulated PC: video BIOS, keyboard, console,
// VGA DAC, heap and printer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

#include "platform/console.h"
#include "platform/heap.h"
#include "platform/keyboard_bios.h"
#include "platform/printer.h"
#include "platform/vga_ports.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"
#include "support/machine_fixture.h"

namespace {

using testing_support::MachineTest;

class DevicesTest : public MachineTest {};

TEST_F(DevicesTest, ModeSetsClearTheirMemoryAndResetTheCursor) {
  pc::FillBytes(0xA000, 0, 0x55, 64000);
  pc::FillBytes(0xB800, 0, 0x55, 0x4000);
  pc::SetCursorShape({0x26, 7});
  pc::SetVideoMode(0x13);
  EXPECT_EQ(pc::PeekByte(0xA000, 0), 0);
  EXPECT_EQ(pc::PeekByte(0xA000, 63999), 0);
  EXPECT_TRUE(pc::CursorVisible());
  pc::SetVideoMode(0x06);
  EXPECT_EQ(pc::PeekByte(0xB800, 0x3FFF), 0);
  EXPECT_FALSE(pc::InTextMode());
  pc::SetVideoMode(0x03);
  EXPECT_EQ(pc::PeekByte(0xB800, 0), ' ');
  EXPECT_EQ(pc::PeekByte(0xB800, 1), 7);
  EXPECT_EQ(pc::GetCursorShape().start, 6);
  EXPECT_EQ(pc::GetCursorShape().end, 7);
}

// A reset clears what any kind of write left, also after a reset that had
// nothing to clear.
TEST_F(DevicesTest, AResetClearsWhatEveryKindOfWriteLeft) {
  const std::uint8_t bytes[3] = {1, 2, 3};
  const struct {
    const char* name;
    void (*write)(const std::uint8_t*);
  } writes[] = {
      {"poke", [](const std::uint8_t*) { pc::PokeByte(0xBFFF, 0xF, 9); }},
      {"fill", [](const std::uint8_t*) { pc::FillBytes(0xA000, 0, 9, 3); }},
      {"copy", [](const std::uint8_t* from) { pc::CopyToVideo(0xB800, 0x100, from, 3); }},
  };
  for (const auto& w : writes) {
    pc::ResetVideoMemory();
    pc::ResetVideoMemory();
    w.write(bytes);
    pc::ResetVideoMemory();
    const std::uint8_t* memory = pc::VideoMemoryAt(pc::kVideoMemoryBase);
    EXPECT_TRUE(std::all_of(memory, memory + pc::kVideoMemorySize, [](std::uint8_t b) { return b == 0; })) << w.name;
  }
}

// The frame a mode set clears, then written line after line from its start,
// at random places and in random ways, reads as a plain array written the
// same way: byte by byte, and whole as a host sees it.
TEST_F(DevicesTest, AClearedFrameReadsAsAPlainArrayWrittenTheSameWay) {
  std::mt19937 random(13);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::uint8_t> model(0x10000, 0x55);
    pc::FillBytes(0xA000, 0, 0x55, 0x10000);
    pc::SetVideoMode(0x13);
    std::fill(model.begin(), model.end(), 0);
    std::vector<std::uint8_t> line(320);
    const int lines = static_cast<int>(random() % 205);  // a picture that ends early, or one running on
    for (int y = 0; y < lines; ++y) {
      for (std::uint8_t& b : line) b = static_cast<std::uint8_t>(random());
      const std::uint32_t offset = std::uint32_t{320} * static_cast<std::uint32_t>(y);
      pc::CopyToVideo(0xA000, static_cast<std::uint16_t>(offset), line.data(), 320);
      for (std::uint32_t i = 0; i < 320 && offset + i < 0x10000; ++i) model[offset + i] = line[i];
    }
    for (int write = 0; write < 3; ++write) {
      const auto offset = static_cast<std::uint16_t>(random());
      const auto value = static_cast<std::uint8_t>(random() % 2 == 0 ? 0 : random());
      switch (random() % 3) {
        case 0:
          pc::PokeByte(0xA000, offset, value);
          model[offset] = value;
          break;
        case 1:
          pc::FillBytes(0xA000, offset, value, 100);
          std::fill_n(model.begin() + offset, std::min<std::size_t>(100, 0x10000 - offset), value);
          break;
        default:
          pc::CopyToVideo(0xA000, offset, line.data(), 100);
          std::copy_n(line.begin(), std::min<std::size_t>(100, 0x10000 - offset), model.begin() + offset);
      }
    }
    std::size_t wrong = 0;
    for (std::uint32_t i = 0; i < 0x10000; ++i)
      if (pc::PeekByte(0xA000, static_cast<std::uint16_t>(i)) != model[i]) ++wrong;
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(std::memcmp(pc::VideoMemoryAt(0xA0000), model.data(), model.size()), 0);
  }
}

TEST_F(DevicesTest, TheMonochromeAdapterShowsAndClearsB000) {
  UseAdapter(pc::Adapter::Monochrome);
  pc::FillBytes(0xB800, 0, 0x55, 0x4000);
  pc::ConsoleTextMode();
  pc::ConsoleWrite("Q");
  EXPECT_EQ(CharAt(1, 1, 0xB000), 'Q');
  EXPECT_EQ(CharAt(1, 1, 0xB800), 0x55);
  EXPECT_EQ(pc::GetCursorShape().start, 11);
}

TEST_F(DevicesTest, ExtendedKeysReadAsZeroThenTheScanCode) {
  pc::PushKey({'a', 30});
  pc::PushKey({0, 72});
  pc::PushKey({0, 0});
  EXPECT_EQ(pc::ReadKey(), 'a');
  EXPECT_EQ(pc::ReadKey(), 0);
  EXPECT_EQ(pc::PendingScanCode(), 72);
  EXPECT_EQ(pc::ReadKey(), 72);
  EXPECT_EQ(pc::ReadKey(), 0);
  EXPECT_EQ(pc::ReadKey(), 0);
  EXPECT_TRUE(pc::KeyBufferEmpty());
  EXPECT_THROW(pc::ReadKey(), pc::RunEnded) << "no more keys: the host ends the run";
}

TEST_F(DevicesTest, CtrlBreakEndsTheProgramOnlyWhileTheCheckIsOn) {
  PressKeys({{0, 0}, {0, 0}});
  pc::ConsoleSetBreakCheck(false);
  EXPECT_EQ(pc::ConsoleReadKey(), 0);
  EXPECT_EQ(pc::ConsoleReadKey(), 0);
  pc::ConsoleSetBreakCheck(true);
  EXPECT_THROW(pc::ConsoleReadKey(), pc::RunEnded);
}

TEST_F(DevicesTest, ConsoleWritesAtItsCursorInItsAttribute) {
  pc::ConsoleTextMode();
  pc::ConsoleGotoXY(79, 1);
  pc::ConsoleWrite("ab\x07\r\nc");
  EXPECT_EQ(CharAt(1, 79), 'a');
  EXPECT_EQ(CharAt(1, 80), 'b');
  EXPECT_EQ(CharAt(2, 1), ' ') << "wrapped to row 2, then CR LF went to row 3";
  EXPECT_EQ(CharAt(3, 1), 'c');
  EXPECT_EQ(AttrAt(3, 1), 7);
  EXPECT_EQ(host.bells, 1);
  EXPECT_EQ(pc::GetCursorPosition().row, 2);
  EXPECT_EQ(pc::GetCursorPosition().column, 1);
}

TEST_F(DevicesTest, ConsoleScrollsAtTheBottom) {
  pc::ConsoleTextMode();
  pc::ConsoleWrite("top");
  pc::ConsoleGotoXY(1, 25);
  pc::ConsoleWrite("last\r\n");
  EXPECT_EQ(RowBytes(24, 1, 4), "last");
  EXPECT_EQ(RowBytes(25, 1, 4), "    ");
  EXPECT_EQ(RowBytes(1, 1, 3), "   ");
}

TEST_F(DevicesTest, DacStepsThroughRedGreenBlueAndKeepsSixBits) {
  pc::OutPort(0x3C8, 255);
  for (const int value : {0xFF, 0x41, 0x02, 0x10, 0x20, 0x30}) pc::OutPort(0x3C9, static_cast<std::uint8_t>(value));
  const auto& palette = pc::DacPalette();
  EXPECT_EQ(palette[255].red, 0x3F);
  EXPECT_EQ(palette[255].green, 0x01);
  EXPECT_EQ(palette[255].blue, 0x02);
  EXPECT_EQ(palette[0].red, 0x10) << "the index wraps from 255 to 0";
  EXPECT_EQ(palette[0].blue, 0x30);
  EXPECT_EQ(pc::DacWrites(), 2u);
}

TEST_F(DevicesTest, RetracePollingWaitsForEdgesInsteadOfSpinning) {
  // Each read that would repeat the state waits for the next edge, so a
  // wait for the retrace start takes two reads and one frame of clock time.
  int edges = 0;
  std::uint8_t last = pc::InPort(0x3DA) & 8;
  for (int i = 0; i < 10; ++i) {
    const std::uint8_t now = pc::InPort(0x3DA) & 8;
    EXPECT_NE(now, last);
    if (now != 0) ++edges;
    last = now;
  }
  EXPECT_EQ(edges, 5);
  EXPECT_DOUBLE_EQ(host.now, 5 / pc::kFramesPerSecond);
  EXPECT_EQ(host.retraces, edges + 1) << "the first read, at time 0, fell inside a retrace too";
}

TEST_F(DevicesTest, HeapIsBoundedAndCounted) {
  pc::SetHeapLimit(1000);
  void* a = pc::HeapAllocate(600);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(pc::HeapAllocate(600), nullptr);
  void* b = pc::HeapAllocate(400);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(pc::HeapBlocksInUse(), 2u);
  pc::HeapFree(a);
  pc::HeapFree(b);
  EXPECT_EQ(pc::HeapBlocksInUse(), 0u);
  EXPECT_EQ(pc::HeapBytesInUse(), 0u);
}

// Blocks of several sizes, far more than one slab holds, each filled with its
// own pattern and freed in a shuffled order: every block is zero when given,
// none overlaps another, and the counts follow each step.
TEST_F(DevicesTest, HeapBlocksNeverOverlapAndAreZeroWhenGiven) {
  struct Block {
    std::uint8_t* bytes;
    std::size_t size;
    std::uint8_t mark;
  };
  const std::size_t sizes[] = {1, 88, 96, 600, 4096, 5000, 70'000};
  pc::SetHeapLimit(std::size_t{256} << 20);
  std::vector<Block> blocks;
  std::size_t bytes = 0;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 3000; ++i) {
      const std::size_t size = sizes[i % std::size(sizes)] + (i % 3 == 0 ? 0 : i % 5);
      auto* block = static_cast<std::uint8_t*>(pc::HeapAllocate(size));
      ASSERT_NE(block, nullptr) << size;
      for (std::size_t k = 0; k < size; ++k) ASSERT_EQ(block[k], 0) << "block of " << size << ", byte " << k;
      const auto mark = static_cast<std::uint8_t>(1 + blocks.size() % 250);
      std::memset(block, mark, size);
      blocks.push_back({block, size, mark});
      bytes += size;
    }
    EXPECT_EQ(pc::HeapBlocksInUse(), blocks.size());
    EXPECT_EQ(pc::HeapBytesInUse(), bytes);
    std::mt19937 random(19970601 + round);
    std::shuffle(blocks.begin(), blocks.end(), random);
    // Free half, then allocate again in the next round over the freed slots.
    for (std::size_t i = 0; i < blocks.size() / 2; ++i) {
      const Block& b = blocks.back();
      for (std::size_t k = 0; k < b.size; ++k) ASSERT_EQ(b.bytes[k], b.mark) << "overwritten";
      pc::HeapFree(b.bytes);
      bytes -= b.size;
      blocks.pop_back();
    }
    EXPECT_EQ(pc::HeapBlocksInUse(), blocks.size());
    EXPECT_EQ(pc::HeapBytesInUse(), bytes);
  }
  for (const Block& b : blocks)
    for (std::size_t k = 0; k < b.size; ++k) ASSERT_EQ(b.bytes[k], b.mark) << "overwritten";
  pc::ResetHeap();
  EXPECT_EQ(pc::HeapBlocksInUse(), 0u);
  EXPECT_EQ(pc::HeapBytesInUse(), 0u);
}

// The lines of a long article: tens of thousands of blocks of one size,
// many slabs' worth. Blocks are zero when given, also from slabs freed and
// taken again and after everything was freed once; none overlaps another;
// the counts follow.
TEST_F(DevicesTest, ManyBlocksOfOneSizeStayApartAndZero) {
  constexpr std::size_t kSize = 96;
  std::vector<std::uint8_t*> blocks;
  std::mt19937 random(32767);
  for (int round = 0; round < 3; ++round) {
    while (blocks.size() < 60'000) {
      auto* block = static_cast<std::uint8_t*>(pc::HeapAllocate(kSize));
      ASSERT_NE(block, nullptr) << blocks.size();
      for (std::size_t k = 0; k < kSize; ++k) ASSERT_EQ(block[k], 0) << "round " << round << ", byte " << k;
      std::memset(block, static_cast<int>(1 + blocks.size() % 250), kSize);
      blocks.push_back(block);
    }
    EXPECT_EQ(pc::HeapBlocksInUse(), blocks.size());
    EXPECT_EQ(pc::HeapBytesInUse(), blocks.size() * kSize);
    for (std::size_t i = 0; i < blocks.size(); ++i)
      for (std::size_t k = 0; k < kSize; ++k) ASSERT_EQ(blocks[i][k], 1 + i % 250) << "block " << i << " overwritten";
    // Round 0 frees the first half taken, whole slabs of it, so that round 1
    // takes them again; round 1 frees all in a shuffled order, round 2 all.
    if (round == 0) {
      for (std::size_t i = 0; i < blocks.size() / 2; ++i) pc::HeapFree(blocks[i]);
      blocks.erase(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(blocks.size() / 2));
    } else {
      if (round == 1) std::shuffle(blocks.begin(), blocks.end(), random);
      for (std::uint8_t* block : blocks) pc::HeapFree(block);
      blocks.clear();
    }
    // The kept blocks' marks follow their new places in the list.
    for (std::size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i], static_cast<int>(1 + i % 250), kSize);
    EXPECT_EQ(pc::HeapBlocksInUse(), blocks.size());
  }
  EXPECT_EQ(pc::HeapBytesInUse(), 0u);
}

TEST_F(DevicesTest, PrinterAppendsAndReportsFailuresOnce) {
  WriteFile("LPT1.PRN", "before\r\n");
  pc::OpenPrinter();
  pc::PrinterWrite("line\r\n");
  EXPECT_EQ(pc::PrinterErrorState(), 0);
  EXPECT_EQ(ReadFile("LPT1.PRN"), "before\r\nline\r\n") << "flushed after every write";

  pc::SetPrinterPath((folder / "missing" / "LPT1.PRN").string());
  pc::OpenPrinter();
  pc::PrinterWrite("x");
  EXPECT_NE(pc::PrinterErrorState(), 0);
  EXPECT_EQ(pc::PrinterErrorState(), 0) << "read and cleared";
}

}  // namespace

namespace {

TEST_F(DevicesTest, APipePrinterWhoseReaderWentAwayFailsTheWrite) {
  const std::string fifo = (folder / "PRN.FIFO").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  pc::SetPrinterPath(fifo);
  pc::OpenPrinter();
  pc::PrinterWrite("first\r\n");
  EXPECT_EQ(pc::PrinterErrorState(), 0);
  close(reader);
  pc::PrinterWrite("second\r\n");  // EPIPE, not the end of the process
  EXPECT_NE(pc::PrinterErrorState(), 0);
}

}  // namespace
