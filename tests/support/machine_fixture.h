// A fresh emulated PC for each test, inside a fresh empty folder, with keys
// fed from a list and virtual time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard_bios.h"
#include "platform/video_bios.h"
#include "state/key_codes.h"

namespace testing_support {

// Keys from a list; when they run out the run ends with exit code 3.
class ListHost : public pc::Host {
 public:
  void WaitForKey() override;
  double ClockSeconds() override { return now; }
  void WaitUntil(double seconds) override {
    if (seconds > now) now = seconds;
  }
  void Bell() override { ++bells; }
  void Retrace() override { ++retraces; }

  std::deque<pc::KeyStroke> keys;
  double now = 0;
  int bells = 0;
  int retraces = 0;
  int waits = 0;
};

// Key helpers.
pc::KeyStroke Key(char c);
pc::KeyStroke Ext(std::uint8_t scan);
inline const pc::KeyStroke kEnter{EnterKey, 0x1C};
inline const pc::KeyStroke kEsc{EscKey, 0x01};
inline const pc::KeyStroke kSpace{SpaceKey, 0x39};
inline const pc::KeyStroke kUp{ExtendedKey, UpScan};
inline const pc::KeyStroke kDown{ExtendedKey, DownScan};
inline const pc::KeyStroke kLeft{ExtendedKey, LeftScan};
inline const pc::KeyStroke kRight{ExtendedKey, RightScan};
inline const pc::KeyStroke kHome{ExtendedKey, HomeScan};
inline const pc::KeyStroke kEnd{ExtendedKey, EndScan};
inline const pc::KeyStroke kPgUp{ExtendedKey, PgUpScan};
inline const pc::KeyStroke kPgDn{ExtendedKey, PgDnScan};

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces the machine with one fitted with `adapter`.
  void UseAdapter(pc::Adapter adapter);
  void PressKeys(std::vector<pc::KeyStroke> keys);

  // Writes a file under the test folder (folders are made as needed).
  void WriteFile(const std::string& relativePath, const std::string& bytes);
  std::string ReadFile(const std::string& relativePath);

  // Cells of the text page at segment (default: the colour text memory).
  std::uint8_t CharAt(int row, int column, std::uint16_t segment = 0xB800);
  std::uint8_t AttrAt(int row, int column, std::uint16_t segment = 0xB800);
  // Characters of columns first..last of a row as bytes.
  std::string RowBytes(int row, int first = 1, int last = 80, std::uint16_t segment = 0xB800);

  ListHost host;
  std::filesystem::path folder;

 private:
  std::filesystem::path previous_;
};

}  // namespace testing_support
