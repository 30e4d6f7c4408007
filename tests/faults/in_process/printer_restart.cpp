// The printer file's filesystem fills up during a printout and gets room
// again before the next "P": the first printout ends where the disk was
// full, and the next one starts again from the first line and prints the
// whole article.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "support/file_faults.h"
#include "support/missing.h"
#include "support/program/program_host.h"
#include "support/reader_run.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// "Igy játszunk mi - AD&D" (main-menu row 7; 6 in the text build), the
// longest article: "P", Down, "P" again.
std::string PrintTwice() {
  std::string keys = READER_WITH_PICTURES ? "Space " : "";
  for (int i = 1; i < (READER_WITH_PICTURES ? 7 : 6); ++i) keys += "Down ";
  return keys + "Enter 'P' Down 'P' Esc Esc";
}

constexpr std::uint64_t kBytesLeft = 8192;

class PrinterDiskFull : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = fs::current_path(); }
  void TearDown() override { fs::current_path(previous_); }
  fs::path previous_;
};

TEST_F(PrinterDiskFull, TheNextPStartsAgainFromTheFirstLine) {
  const fs::path intactFolder = MakeRunFolder("printer-intact", true);
  fs::current_path(intactFolder);
  testing_support::ProgramHost intact(hosts::ParseKeyScript(PrintTwice()), std::nullopt);
  ASSERT_EQ(testing_support::RunProgramOnce(intact, {"S"}), 0);
  const std::string both = ReadWholeFile(intactFolder / "LPT1.PRN");
  const std::string printout = both.substr(0, both.size() / 2);
  ASSERT_EQ(printout + printout, both);
  ASSERT_GT(printout.size(), kBytesLeft);

  const fs::path folder = MakeRunFolder("printer-full", true);
  const fs::path printer = folder / "disk" / "LPT1.PRN";
  ScratchFilesystem disk(folder / "disk", 1u << 20);
  if (!disk.Mounted()) SKIP_MISSING(disk.WhyNot());
  ASSERT_TRUE(disk.FillUp(kBytesLeft));
  fs::current_path(folder);
  testing_support::ProgramHost host(hosts::ParseKeyScript(PrintTwice()), std::nullopt);
  // Room again once the first printout has put something into the file.
  bool emptied = false;
  host.beforeEveryKey = [&] {
    struct stat status {};
    if (!emptied && stat(printer.c_str(), &status) == 0 && status.st_size > 0) {
      disk.Empty();
      emptied = true;
    }
  };
  ASSERT_EQ(testing_support::RunProgramOnce(host, {"S"}, pc::Adapter::Colour, printer.string()), 0);
  EXPECT_TRUE(emptied);
  const std::string printed = ReadWholeFile(printer);
  EXPECT_EQ(printed.size(), kBytesLeft + printout.size());
  EXPECT_TRUE(printed == printout.substr(0, kBytesLeft) + printout)
      << "the first printout cut where the disk was full, then the whole article";
}

}  // namespace
