/*
 * Gives each test its own folder and a reset machine whose host takes keys from a list. SetUp
 * enters the folder and connects the host, and TearDown undoes this in reverse. The cell readers
 * look straight into the emulated text memory, so tests check what was really drawn.
 */
#include "support/machine_fixture.h"

#include <fstream>
#include <sstream>

#include "platform/machine.h"
#include "platform/video_memory.h"

namespace testing_support {

void ListHost::WaitForKey() {
  ++waits;
  // EndRun must not return, since the next line takes the front of a list that is empty here.
  if (keys.empty()) pc::EndRun(3);
  pc::PushKey(keys.front());
  keys.pop_front();
}

pc::KeyStroke Key(char c) { return {static_cast<std::uint8_t>(c), 0}; }
pc::KeyStroke Ext(std::uint8_t scan) { return {0, scan}; }

void MachineTest::SetUp() {
  previous_ = std::filesystem::current_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  // The process number keeps test programs that run at the same time apart.
  folder = std::filesystem::temp_directory_path() / ("reader-test-" + std::to_string(getpid())) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  pc::ResetMachine(pc::Adapter::Colour);
  pc::SetHost(&host);
}

void MachineTest::TearDown() {
  pc::SetHost(nullptr);
  pc::ResetMachine(pc::Adapter::Colour);
  // The working directory is restored before the folder under it is deleted.
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(folder);
}

void MachineTest::UseAdapter(pc::Adapter adapter) {
  pc::ResetMachine(adapter);
  pc::SetHost(&host);
}

void MachineTest::PressKeys(std::vector<pc::KeyStroke> keys) {
  for (const pc::KeyStroke& key : keys) host.keys.push_back(key);
}

void MachineTest::WriteFile(const std::string& relativePath, const std::string& bytes) {
  const std::filesystem::path path = folder / relativePath;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string MachineTest::ReadFile(const std::string& relativePath) {
  std::ifstream in(folder / relativePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::uint8_t MachineTest::CharAt(int row, int column, std::uint16_t segment) {
  // Rows and columns count from 1, and a row is 80 cells of a character byte and an attribute
  // byte. Row 2, column 3 is at 160 + 4 = 164, with its attribute at 165.
  return pc::PeekByte(segment, static_cast<std::uint16_t>((row - 1) * 160 + (column - 1) * 2));
}

std::uint8_t MachineTest::AttrAt(int row, int column, std::uint16_t segment) {
  return pc::PeekByte(segment, static_cast<std::uint16_t>((row - 1) * 160 + (column - 1) * 2 + 1));
}

std::string MachineTest::RowBytes(int row, int first, int last, std::uint16_t segment) {
  std::string bytes;
  for (int column = first; column <= last; ++column) bytes += static_cast<char>(CharAt(row, column, segment));
  return bytes;
}

}  // namespace testing_support
