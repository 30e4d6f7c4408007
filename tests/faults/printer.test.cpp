// Printing to a printer file that cannot take it: its filesystem full or
// nearly so, /dev/full, a path that cannot be created. Printing ends quietly
// at the failing line, the pager goes on, the next "P" tries again, and the
// reader ends normally.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/file_faults.h"
#include "support/missing.h"
#include "support/reader_run.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

enum class PrinterFault { FullFilesystem, NearlyFullFilesystem, DevFull, ReadOnlyFilesystem, MissingFolder };

struct PrinterCase {
  PrinterFault fault;
  const char* name;
};

void PrintTo(const PrinterCase& value, std::ostream* out) { *out << value.name; }

// "Igy játszunk mi - AD&D", the longest article (over 24,000 bytes): "P",
// Down, "P" again, PgDn, Esc.
constexpr const char* kPrintTwice =
    "Space Down Down Down Down Down Down Enter 'P' @printed Down @moved 'P' PgDn @again Esc @back Esc";
constexpr std::uint64_t kBytesLeft = 8192;  // two pages of the tmpfs

class FailingPrinter : public ::testing::TestWithParam<PrinterCase> {};

TEST_P(FailingPrinter, PrintingEndsQuietlyAndThePagerGoesOn) {
  const PrinterFault fault = GetParam().fault;
  const fs::path folder = MakeRunFolder("printer", true);
  const fs::path disk = folder / "printer-disk";
  fs::path printer = disk / "LPT1.PRN";
  std::unique_ptr<ScratchFilesystem> scratch;
  if (fault == PrinterFault::DevFull) {
    printer = "/dev/full";
  } else if (fault == PrinterFault::MissingFolder) {
    printer = folder / "no-such-folder" / "LPT1.PRN";
  } else {
    scratch = std::make_unique<ScratchFilesystem>(disk, 1u << 20);
    if (!scratch->Mounted()) SKIP_MISSING(scratch->WhyNot());
    const bool broken = fault == PrinterFault::FullFilesystem         ? scratch->FillUp()
                        : fault == PrinterFault::NearlyFullFilesystem ? scratch->FillUp(kBytesLeft)
                                                                      : scratch->RemountReadOnly();
    ASSERT_TRUE(broken);
  }

  const fs::path intactFolder = MakeRunFolder("printer-intact", true);
  const ReaderRun intact = RunReader(READER_BINARY, intactFolder, kPrintTwice, {"S"});
  ASSERT_EQ(intact.exitCode, 0) << intact.standardError;
  const std::string printout = ReadWholeFile(intactFolder / "LPT1.PRN");
  ASSERT_GT(printout.size(), 2 * kBytesLeft + 4096);
  ASSERT_EQ(printout.substr(0, printout.size() / 2) + printout.substr(0, printout.size() / 2), printout)
      << "the intact run printed the article twice";

  const ReaderRun run =
      RunReader(READER_BINARY, folder, kPrintTwice, {"--printer=" + printer.string(), "S"}, {{}, {}, 120});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  for (const char* snapshot : {"printed", "moved", "again", "back"}) {
    EXPECT_TRUE(run.Screen(snapshot) == intact.Screen(snapshot)) << snapshot << ":\n" << run.Text(snapshot);
    EXPECT_EQ(run.State(snapshot), intact.State(snapshot)) << snapshot << ": no bell, nothing shown";
  }
  switch (fault) {
    case PrinterFault::FullFilesystem:
      EXPECT_EQ(ReadWholeFile(printer), "");
      break;
    case PrinterFault::NearlyFullFilesystem:
      // The line that did not fit is cut where the disk filled up; nothing
      // after it came.
      EXPECT_TRUE(ReadWholeFile(printer) == printout.substr(0, kBytesLeft)) << ReadWholeFile(printer).size();
      break;
    case PrinterFault::ReadOnlyFilesystem:
    case PrinterFault::MissingFolder:
      EXPECT_FALSE(fs::exists(printer));
      break;
    case PrinterFault::DevFull:
      break;
  }
  EXPECT_FALSE(fs::exists(folder / "LPT1.PRN")) << "nothing was printed anywhere else";
}

const PrinterCase kPrinterCases[] = {
    {PrinterFault::FullFilesystem, "FullFilesystem"},
    {PrinterFault::NearlyFullFilesystem, "NearlyFullFilesystem"},
    {PrinterFault::DevFull, "DevFull"},
    {PrinterFault::ReadOnlyFilesystem, "ReadOnlyFilesystem"},
    {PrinterFault::MissingFolder, "MissingFolder"},
};

std::string PrinterCaseName(const ::testing::TestParamInfo<PrinterCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Printers, FailingPrinter, ::testing::ValuesIn(kPrinterCases), PrinterCaseName);

}  // namespace
