// Block reads of untyped files: what a short file leaves in the buffer.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "support/machine_fixture.h"

namespace {

using namespace testing_support;

class BlockReadTest : public MachineTest {};

// The count returned covers whole records only, but the bytes of a partial last record still reach
// the buffer.
TEST_F(BlockReadTest, AShortFileReplacesOnlyTheBytesItHas) {
  struct Case {
    std::size_t fileBytes;
    std::uint32_t records;  // whole records counted
  };
  // With records of 80 bytes, 100 bytes count as 1 record though all 100 are copied; 39,999 give
  // 499, one byte short of 500; of 40,050 the last 50 stay unread, as only 500 records are asked
  // for.
  const Case cases[] = {{0, 0}, {1, 0}, {80, 1}, {100, 1}, {39'999, 499}, {40'000, 500}, {40'050, 500}};
  for (const Case& c : cases) {
    std::string contents(c.fileBytes, '\0');
    // The pattern repeats every 251 bytes, which does not divide evenly into 80-byte records, so
    // data shifted by one record would show.
    for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<char>(i % 251);
    WriteFile("PIC", contents);
    // The 100 bytes beyond the 40,000 requested reveal a write past the end.
    std::vector<std::uint8_t> buffer(40'100, 0xEE);
    pc::DosFile file;
    ASSERT_TRUE(pc::OpenExisting(file, "pic", 80));
    EXPECT_EQ(pc::BlockRead(file, buffer.data(), 500), c.records) << c.fileBytes;
    // A short read is not an error; only the count tells.
    EXPECT_EQ(pc::IoResult(), pc::kNoError) << c.fileBytes;
    pc::CloseFile(file);
    const std::size_t replaced = std::min<std::size_t>(c.fileBytes, 40'000);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      const std::uint8_t expected = i < replaced ? static_cast<std::uint8_t>(i % 251) : 0xEE;
      ASSERT_EQ(buffer[i], expected) << "file of " << c.fileBytes << " bytes, byte " << i;
    }
  }
}

TEST_F(BlockReadTest, AMissingFileReadsNothingAndLaterFilesWork) {
  std::vector<std::uint8_t> buffer(160, 0xEE);
  pc::DosFile missing;
  EXPECT_FALSE(pc::OpenExisting(missing, "DAT\\NONE.K2", 80));
  // The folder DAT does not exist until WriteFile makes it below, hence path and not file not
  // found.
  EXPECT_EQ(pc::IoResult(), pc::kPathNotFound);
  EXPECT_EQ(pc::BlockRead(missing, buffer.data(), 2), 0u);
  EXPECT_EQ(pc::IoResult(), pc::kFileNotOpen);
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(160, 0xEE));

  WriteFile("DAT/THERE.K2", std::string(160, 'x'));
  pc::DosFile there;
  ASSERT_TRUE(pc::OpenExisting(there, "DAT\\THERE.K2", 80));
  EXPECT_EQ(pc::BlockRead(there, buffer.data(), 2), 2u);
  EXPECT_EQ(pc::IoResult(), pc::kNoError);
  pc::CloseFile(there);
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(160, 'x'));
}

// The size of a file beyond what a 32-bit DOS size holds is an error, not a
// wrapped number (8 GiB would read as 0 and a reader would never finish).
TEST_F(BlockReadTest, ASizeBeyondThirtyTwoBitsIsAnError) {
  WriteFile("BIG", "");
  // The shift is done in 64 bits, as 8 << 30 does not fit an int.
  std::filesystem::resize_file(std::filesystem::current_path() / "BIG", std::uintmax_t{8} << 30);
  pc::DosFile file;
  ASSERT_TRUE(pc::OpenExisting(file, "BIG", 1));
  EXPECT_EQ(pc::FileSize(file), -1);
  EXPECT_EQ(pc::IoResult(), pc::kDiskReadError);
  pc::CloseFile(file);
  std::filesystem::remove(std::filesystem::current_path() / "BIG");
}

}  // namespace
