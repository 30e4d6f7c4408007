// The issue folder as an attacker would ship it, through the real binary:
// links planted where the reader saves its settings or prints, links that
// lead out of the folder, two readers saving at once, a printer nobody reads
// and a terminal named as the printer. Nothing outside the issue folder, the
// printer file and the snapshot folder changes; links that stay inside the
// folder work as before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/file_faults.h"
#include "support/reader_run.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Limit in seconds for the runs that meet a planted link or a stuck printer. The intact and
// reference runs leave the setup at its defaults, and TerminalPrinter passes 30 of its own.
constexpr unsigned kSecondsLimit = 120;

// From the logo to the options menu, "Háttér", "Minta", then "Beállítások
// elmentése" once.
constexpr const char* kSave = "Space Up Up Enter Down Down Enter Down Enter Down Enter @saved Esc Esc";
// From the logo: "Bevezető", printed once.
constexpr const char* kPrint = "Space Enter @page 'P' @printed Esc @back Esc";
// From the logo: "Bevezető", not printed.
constexpr const char* kRead = "Space Enter @page Esc @back Esc";

// ExpectUntouched compares the whole file with this text, so a byte overwritten, cut off or
// appended through a link shows up as a difference.
constexpr const char* kPrecious = "precious bytes of someone else\n";

// A file outside the issue folder that must survive every attack. As root
// it belongs to another user and only they may read it.
fs::path Victim(const fs::path& outside) {
  fs::create_directories(outside);
  const fs::path victim = outside / "victim.txt";
  {
    std::FILE* out = std::fopen(victim.c_str(), "wb");
    std::fputs(kPrecious, out);
    std::fclose(out);
  }
  // Set outright, because the mode fopen gives depends on the umask and ExpectUntouched asks for
  // exactly 0600.
  chmod(victim.c_str(), 0600);
  const OtherUser user = UnprivilegedUser();
  if (user.available) GiveTo(user, victim);
  return victim;
}

// Checks the text and then the mode. The mask 07777 drops the file type and keeps the set-id and
// sticky bits along with the permissions. A failed ASSERT here leaves only this helper, and the
// calling test goes on.
void ExpectUntouched(const fs::path& victim) {
  EXPECT_EQ(ReadWholeFile(victim), kPrecious) << victim;
  struct stat status {};
  ASSERT_EQ(stat(victim.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// ---------------------------------------------------------------- settings

struct PlantedLink {
  const char* name;  // in the issue folder
  bool dangling;     // to a file that does not exist yet
};

void PrintTo(const PlantedLink& value, std::ostream* out) {
  *out << value.name << (value.dangling ? " -> (missing)" : " -> victim");
}

class SettingsSaveLink : public ::testing::TestWithParam<PlantedLink> {};

// Plants one link, saves once and then looks at the victim, at the path that did not exist and at
// the link itself. The exit code has to be 0 in each case, since a save that cannot be done is no
// reason for the reader to fail.
TEST_P(SettingsSaveLink, NeverWritesThroughIt) {
  const PlantedLink planted = GetParam();
  // The issue lies one level below the run folder, which makes "outside" its sibling: a link in
  // the issue can lead there, yet the folder is not part of the issue handed to the reader.
  const fs::path folder = MakeRunFolder("save-link", false);
  const fs::path issue = folder / "issue";
  CopySampleIssue(issue);
  const fs::path victim = Victim(folder / "outside");
  // The dangling target is never created by the test. A save that opened the link for writing
  // would create it, and the check for created.txt below would find it.
  const fs::path target = planted.dangling ? folder / "outside" / "created.txt" : victim;
  fs::create_symlink(target, issue / planted.name);

  const ReaderRun run = RunReader(READER_BINARY, folder, kSave, {"S"}, {{}, issue, kSecondsLimit});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  ExpectUntouched(victim);
  EXPECT_FALSE(fs::exists(folder / "outside" / "created.txt")) << "nothing created outside";
  EXPECT_TRUE(fs::is_symlink(issue / planted.name)) << "the link is left alone";
  // A link on the temporary name must not stop the save, so REVO6.CFG has to be there at its full
  // 266 bytes. symlink_status looks at the entry itself, so a link to a regular file would not
  // pass. Where REVO6.CFG is the planted link, the save has failed and there is no new file to
  // measure.
  if (std::string(planted.name) != "REVO6.CFG") {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(issue / "REVO6.CFG")));
    EXPECT_EQ(fs::file_size(issue / "REVO6.CFG"), 266u);
  }
  // The planted REVO6.$$$ may remain, and it is a link. A regular file with this extension can
  // only be a temporary file that the save did not remove.
  for (const fs::directory_entry& entry : fs::directory_iterator(issue))
    if (entry.path().extension() == ".$$$") {
      EXPECT_TRUE(fs::is_symlink(entry.symlink_status())) << "left behind: " << entry.path();
    }
}

// Each name is tried with a target that exists and with one that does not, because overwriting a
// file and creating one are two different ways of writing through a link.
const PlantedLink kSettingsLinks[] = {
    {"REVO6.$$$", false},  // the fixed temporary name of earlier versions
    {"REVO6.$$$", true},
    {"REVO6.CFG", false},  // the save fails quietly rather than replace it
    {"REVO6.CFG", true},
};

INSTANTIATE_TEST_SUITE_P(Planted, SettingsSaveLink, ::testing::ValuesIn(kSettingsLinks));

// Two readers save over and over in one folder while a third process reads
// the settings file: it is always whole.
TEST(SettingsSave, TwoReadersSavingAtOnceNeverShowAShortFile) {
  // This one folder is shared by both savers and the reading thread; all the contention of the
  // test is over its REVO6.CFG.
  const fs::path issue = MakeRunFolder("save-race", true);
  // The way through the menu ends with a first save, and the cursor stays on that row, so each
  // further Enter saves again. That makes 61 saves a run, and 366 over two savers with three runs
  // each.
  std::string keys = "Space Up Up Enter Down Down Enter Down Enter Down Enter";
  for (int i = 0; i < 60; ++i) keys += " Enter";
  keys += " Esc Esc";
  // Written in one thread and read in another, hence atomic. The counters also let the checks be
  // made in the main thread after the joins.
  std::atomic<bool> saving{true};
  std::atomic<int> reads{0};
  std::atomic<int> shortReads{0};
  std::thread reader([&] {
    while (saving) {
      // The file is opened anew each time round, so each read takes whichever file bears the name
      // at that moment. A descriptor kept open could go on showing a file that has since been
      // replaced.
      const int descriptor = open((issue / "REVO6.CFG").c_str(), O_RDONLY);
      if (descriptor < 0) continue;  // before the first save
      // Longer than the 266 bytes of a whole file, so that one that is too long is noticed too. An
      // empty file gives 0 and a failed read gives -1, and both count as short.
      char bytes[300];
      const ssize_t got = read(descriptor, bytes, sizeof bytes);
      close(descriptor);
      ++reads;
      if (got != 266) ++shortReads;
    }
  });
  std::vector<std::thread> savers;
  std::atomic<int> failedRuns{0};
  for (int i = 0; i < 2; ++i) {
    savers.emplace_back([&, i] {
      // Each saver has a run folder of its own, which leaves the issue as the only folder the two
      // share. The index is captured by value because the loop variable changes while the threads
      // run.
      const fs::path runFolder = MakeRunFolder("save-race-" + std::to_string(i), false);
      for (int round = 0; round < 3; ++round) {
        const ReaderRun run = RunReader(READER_BINARY, runFolder, keys, {"S"}, {{}, issue, kSecondsLimit});
        // Counted rather than asserted: an ASSERT in here would only return from the lambda, and
        // the main thread would carry on.
        if (run.exitCode != 0) ++failedRuns;
      }
    });
  }
  // The savers are joined before the flag is cleared, so the reading goes on until the last save
  // is done. Joining the reading thread first would wait for ever, as it ends only when the flag
  // is false.
  for (std::thread& saver : savers) saver.join();
  saving = false;
  reader.join();
  EXPECT_EQ(failedRuns, 0);
  // Without this the test would also pass if the reading thread had never managed to open the
  // file.
  EXPECT_GT(reads, 0);
  EXPECT_EQ(shortReads, 0) << "of " << reads << " reads";
  EXPECT_EQ(fs::file_size(issue / "REVO6.CFG"), 266u);
  for (const fs::directory_entry& entry : fs::directory_iterator(issue))
    EXPECT_NE(entry.path().extension(), ".$$$") << "left behind: " << entry.path();
}

// ----------------------------------------------------------------- printer

enum class PrinterLink { ToAFile, Dangling, ToATerminal };

// The name appears in failure messages through PrintTo and also becomes the suffix of the test's
// name, so it may hold only letters, digits and underscores.
struct PrinterLinkCase {
  PrinterLink link;
  const char* name;
};

void PrintTo(const PrinterLinkCase& value, std::ostream* out) { *out << value.name; }

// A pseudo-terminal: what its other end receives is what a terminal would
// show. Its path is the terminal's.
struct PseudoTerminal {
  int master = -1;
  int slave = -1;
  std::string path;
  PseudoTerminal() {
    // O_NOCTTY, here and for the slave, keeps the pair from becoming the controlling terminal of
    // the test process.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    // On failure the slave stays -1 and the path may be empty. The tests that need a terminal
    // check the slave before they use the path.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    path = ptsname(master);
    // Held open for the life of the object, so that the terminal does not hang up when the reader
    // opens and closes its own descriptor.
    slave = open(path.c_str(), O_RDWR | O_NOCTTY);
    // Lets Received stop when nothing is waiting: read then returns -1 at once instead of
    // blocking.
    fcntl(master, F_SETFL, O_NONBLOCK);
  }
  ~PseudoTerminal() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  // Takes the bytes out of the terminal as it reads them, so a second call returns only what has
  // arrived since the first.
  std::string Received() const {
    std::string bytes;
    char block[4096];
    for (ssize_t got; (got = read(master, block, sizeof block)) > 0;)
      bytes.append(block, static_cast<std::size_t>(got));
    return bytes;
  }
};

class PrinterFileLink : public ::testing::TestWithParam<PrinterLinkCase> {};

// The printer file is left at its default, LPT1.PRN in the run folder, and the link is planted
// under that name. The screens are compared with those of a run that prints to an ordinary file,
// so a refused printer must not show to the user.
TEST_P(PrinterFileLink, IsNeverFollowed) {
  const fs::path folder = MakeRunFolder("printer-link", true);
  const fs::path victim = Victim(folder / "outside");
  const fs::path dangling = folder / "outside" / "created.txt";
  // Made for each case but required only by ToATerminal, so the other two still run where no
  // pseudo-terminal can be had.
  PseudoTerminal terminal;
  fs::path target;
  switch (GetParam().link) {
    case PrinterLink::ToAFile:
      target = victim;
      break;
    case PrinterLink::Dangling:
      target = dangling;
      break;
    case PrinterLink::ToATerminal:
      ASSERT_GE(terminal.slave, 0) << "no pseudo-terminal";
      target = terminal.path;
      break;
  }
  fs::create_symlink(target, folder / "LPT1.PRN");
  // The comparison run needs a folder without the link, where its own LPT1.PRN can be created
  // normally.
  const fs::path intactFolder = MakeRunFolder("printer-link-intact", true);
  const ReaderRun intact = RunReader(READER_BINARY, intactFolder, kPrint, {"S"});
  ASSERT_EQ(intact.exitCode, 0) << intact.standardError;

  const ReaderRun run = RunReader(READER_BINARY, folder, kPrint, {"S"}, {{}, {}, kSecondsLimit});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  // Printing fails quietly, as on a printer that is offline.
  for (const char* snapshot : {"printed", "back"})
    EXPECT_TRUE(run.Screen(snapshot) == intact.Screen(snapshot)) << snapshot << "\n" << run.Text(snapshot);
  ExpectUntouched(victim);
  EXPECT_FALSE(fs::exists(dangling));
  EXPECT_TRUE(fs::is_symlink(folder / "LPT1.PRN"));
  // The slave's path is the link's target, so anything printed through the link would arrive at
  // the master and be read here.
  if (GetParam().link == PrinterLink::ToATerminal) {
    EXPECT_EQ(terminal.Received(), "");
  }
}

const PrinterLinkCase kPrinterLinks[] = {
    {PrinterLink::ToAFile, "ToAFileOutside"},
    {PrinterLink::Dangling, "DanglingOutside"},
    {PrinterLink::ToATerminal, "ToATerminal"},
};

INSTANTIATE_TEST_SUITE_P(Planted, PrinterFileLink, ::testing::ValuesIn(kPrinterLinks),
                         [](const auto& param) { return std::string(param.param.name); });

// Both runs use the same folder, and the order matters: the printing run leaves LPT1.PRN behind,
// so the check that reading creates nothing has to come first.
TEST(DefaultPrinterFile, IsCreatedAtTheFirstPrintedLineOnly) {
  const fs::path folder = MakeRunFolder("printer-lazy", true);
  const ReaderRun reading = RunReader(READER_BINARY, folder, kRead, {"S"});
  ASSERT_EQ(reading.exitCode, 0) << reading.standardError;
  // symlink_status makes this fail for a dangling link as well, which a plain exists would report
  // as absent.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "LPT1.PRN"))) << "a start without printing leaves no file";
  const ReaderRun printing = RunReader(READER_BINARY, folder, kPrint, {"S"});
  ASSERT_EQ(printing.exitCode, 0) << printing.standardError;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "LPT1.PRN")));
  EXPECT_GT(fs::file_size(folder / "LPT1.PRN"), 100u);
}

// A named pipe whose reader holds it open but never reads: the write that
// does not finish in time is the printer's error state, and the reader goes
// on as with a printer that is offline.
TEST(NamedPipePrinter, NobodyReadingIsAPrinterError) {
  const fs::path folder = MakeRunFolder("printer-stuck", true);
  const fs::path fifo = folder / "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reading end comes first, since a non-blocking open for writing fails with ENXIO while
  // nobody has the pipe open for reading. O_NONBLOCK here returns without waiting for a writer.
  const int holder = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(holder, 0);
  const int filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(filler, 0);
  const std::string block(4096, 'x');
  // Each write succeeds until the pipe has no room, and then returns -1 with EAGAIN. The check of
  // errno follows directly, before another call can change it.
  while (write(filler, block.data(), block.size()) > 0) {
  }
  ASSERT_EQ(errno, EAGAIN) << "the pipe is full";

  const fs::path intactFolder = MakeRunFolder("printer-stuck-intact", true);
  const ReaderRun intact = RunReader(READER_BINARY, intactFolder, kPrint, {"S"});
  ASSERT_EQ(intact.exitCode, 0) << intact.standardError;
  const ReaderRun run =
      RunReader(READER_BINARY, folder, kPrint, {"--printer=" + fifo.string(), "S"}, {{}, {}, kSecondsLimit});
  // Both ends stay open until the run is over. With the reading end closed, the reader's write
  // would fail at once as a broken pipe and the wait for a full one would not be tested.
  close(filler);
  close(holder);
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  for (const char* snapshot : {"printed", "back"})
    EXPECT_TRUE(run.Screen(snapshot) == intact.Screen(snapshot)) << snapshot << "\n" << run.Text(snapshot);
}

// A printer command that never reads its input, with an article longer than
// a pipe holds: the write that does not finish in time is the printer's
// error state, as with the named pipe above.
TEST(CommandPrinter, NeverReadingIsAPrinterError) {
  const fs::path source = MakeRunFolder("printer-command-source", false);
  {
    std::FILE* text = std::fopen((source / "long.txt").c_str(), "wb");
    ASSERT_NE(text, nullptr);
    // A line is 50 bytes in UTF-8, so 3000 of them make 150,000 bytes, above the 131,072 that the
    // packed article and its printout must exceed below.
    for (int line = 1; line <= 3000; ++line)
      std::fprintf(text, "Sor %04d: a nyomtató nem olvas, a pipe megtelik.\n", line);
    std::fclose(text);
  }
  std::vector<fs::path> folders;
  // The same long article goes into both folders, so the run that prints to a file and the run
  // with the stuck command should show the same screens.
  for (const char* name : {"printer-command-intact", "printer-command"}) {
    folders.push_back(MakeRunFolder(name, true));
    const std::string pack = std::string(ISSUE_TOOL) + " pack '" + (source / "long.txt").string() + "' '" +
                             (folders.back() / "DAT" / "BEVEZET.DAT").string() + "'";
    ASSERT_EQ(std::system(pack.c_str()), 0) << pack;
  }
  // 65,536 bytes is the usual capacity of a pipe on Linux. Asking for more than twice that ensures
  // the write blocks even after the pipe has taken all it can.
  ASSERT_GT(fs::file_size(folders[0] / "DAT" / "BEVEZET.DAT"), 2 * 65536u) << "longer than a pipe holds";
  const ReaderRun intact = RunReader(READER_BINARY, folders[0], kPrint, {"S"});
  ASSERT_EQ(intact.exitCode, 0) << intact.standardError;
  ASSERT_GT(fs::file_size(folders[0] / "LPT1.PRN"), 2 * 65536u);
  // The command outlives the run's time limit; the test ends it afterwards.
  const fs::path pidFile = source / "command.pid";
  // The shell writes down its own process id and exec then puts sleep in its place under that same
  // id. The kill below therefore reaches sleep itself, not a shell that would leave it running.
  const std::string command = "|echo $$ > '" + pidFile.string() + "'; exec sleep 1000";
  const ReaderRun run =
      RunReader(READER_BINARY, folders[1], kPrint, {"--printer=" + command, "S"}, {{}, {}, kSecondsLimit});
  // An empty file gives 0, and kill with 0 would signal the test's own process group, hence the
  // guard. The command is ended before the assertions so that it does not linger when one of them
  // fails.
  const pid_t commandPid = static_cast<pid_t>(std::atoi(ReadWholeFile(pidFile).c_str()));
  if (commandPid > 0) kill(commandPid, SIGKILL);
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  for (const char* snapshot : {"printed", "back"})
    EXPECT_TRUE(run.Screen(snapshot) == intact.Screen(snapshot)) << snapshot << "\n" << run.Text(snapshot);
  EXPECT_FALSE(fs::exists(fs::symlink_status(folders[1] / "LPT1.PRN"))) << "the command is the printer";
}

TEST(TerminalPrinter, IsAnErrorAtStart) {
  PseudoTerminal terminal;
  ASSERT_GE(terminal.slave, 0) << "no pseudo-terminal";
  const fs::path folder = MakeRunFolder("printer-terminal", true);
  fs::create_symlink(terminal.path, folder / "printer-link");
  // The terminal is named once by its own path and once through a link, as the check must look at
  // what the name leads to.
  for (const std::string& printer : {terminal.path, (folder / "printer-link").string()}) {
    const ReaderRun run = RunReader(READER_BINARY, folder, kPrint, {"--printer=" + printer, "S"}, {{}, {}, 30});
    EXPECT_EQ(run.exitCode, 2) << printer;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
    EXPECT_NE(run.standardError.find("terminal"), std::string::npos) << run.standardError;
    EXPECT_FALSE(fs::exists(run.snapDirectory / "page.txt")) << "the program never started";
  }
  // Covers both runs: not even the error message may reach the terminal that was named as the
  // printer.
  EXPECT_EQ(terminal.Received(), "");
}

// ------------------------------------------------------ links in the folder

enum class Place { OutOfTheFolder, InsideTheFolder };

// One way of planting a link. The place decides what the test expects: the article counts as
// missing, or it reads as before. The maker is a plain function pointer, so the lambdas in the
// table cannot capture anything.
struct FolderLink {
  const char* name;
  Place place;
  // Makes the link in `issue`; `outside` holds a copy of the issue's DAT with
  // another article as DAT/BEVEZET.DAT.
  void (*make)(const fs::path& issue, const fs::path& outside);
};

void PrintTo(const FolderLink& value, std::ostream* out) { *out << value.name; }

// The rename has to come first, since it frees the old name for the link. The link text is stored
// as given, and a relative one is resolved from the folder the link is in: "../KEPT/B.DAT" in DAT
// leads to KEPT/B.DAT in the issue.
void MoveAndLink(const fs::path& from, const fs::path& to, const fs::path& linkText) {
  fs::create_directories(to.parent_path());
  fs::rename(from, to);
  fs::create_symlink(linkText, from);
}

const FolderLink kFolderLinks[] = {
    {"DatFolderToAFolderOutside", Place::OutOfTheFolder,
     [](const fs::path& issue, const fs::path& outside) {
       // The whole folder has to go first, because a link cannot be created under a name that is
       // taken.
       fs::remove_all(issue / "DAT");
       fs::create_directory_symlink(outside / "DAT", issue / "DAT");
     }},
    {"ArticleToAFileOutsideAbsolute", Place::OutOfTheFolder,
     [](const fs::path& issue, const fs::path& outside) {
       fs::remove(issue / "DAT" / "BEVEZET.DAT");
       fs::create_symlink(outside / "DAT" / "BEVEZET.DAT", issue / "DAT" / "BEVEZET.DAT");
     }},
    {"ArticleToAFileOutsideRelative", Place::OutOfTheFolder,
     [](const fs::path& issue, const fs::path&) {
       fs::remove(issue / "DAT" / "BEVEZET.DAT");
       // Resolved from the issue's DAT folder: the first ".." gives the issue and the second the
       // run folder, where "outside" lies.
       fs::create_symlink("../../outside/DAT/BEVEZET.DAT", issue / "DAT" / "BEVEZET.DAT");
     }},
    {"ArticleToAFileInsideRelative", Place::InsideTheFolder,
     [](const fs::path& issue, const fs::path&) {
       MoveAndLink(issue / "DAT" / "BEVEZET.DAT", issue / "KEPT" / "B.DAT", "../KEPT/B.DAT");
     }},
    {"ArticleToAFileInsideAbsolute", Place::InsideTheFolder,
     [](const fs::path& issue, const fs::path&) {
       MoveAndLink(issue / "DAT" / "BEVEZET.DAT", issue / "KEPT" / "B.DAT", issue / "KEPT" / "B.DAT");
     }},
    {"DatFolderToAFolderInside", Place::InsideTheFolder,
     [](const fs::path& issue, const fs::path&) { MoveAndLink(issue / "DAT", issue / "DATA", "DATA"); }},
};

class LinkInTheIssueFolder : public ::testing::TestWithParam<FolderLink> {};

// One comparison serves both kinds of link: the reference folder is prepared to look the way the
// linked folder should look to the reader, and screens and printouts must then agree.
TEST_P(LinkInTheIssueFolder, OutsideIsAMissingFileInsideWorks) {
  const FolderLink link = GetParam();
  const fs::path folder = MakeRunFolder("folder-link", false);
  const fs::path issue = folder / "issue";
  const fs::path outside = folder / "outside";
  CopySampleIssue(issue);
  // Outside: the same folder with the credits in the introduction's place.
  fs::create_directories(outside);
  fs::copy(issue / "DAT", outside / "DAT", fs::copy_options::recursive);
  // The copied DAT already holds a BEVEZET.DAT, so the copy must be told to overwrite. With the
  // credits under that name, following the link would show a different article, not one that looks
  // right.
  fs::copy_file(issue / "DAT" / "CREDITS.DAT", outside / "DAT" / "BEVEZET.DAT", fs::copy_options::overwrite_existing);
  const std::string secret = ReadWholeFile(outside / "DAT" / "BEVEZET.DAT");
  link.make(issue, outside);
  // Taken after the link is made, so that only changes made by the reader's run count.
  const auto outsideBefore = FolderContents(outside);

  // What the reader shows with the introduction intact, and with it missing.
  const fs::path referenceFolder = MakeRunFolder("folder-link-reference", true);
  // For a link that leads out, the reference is a folder without the article; for one that stays
  // inside, it is the untouched sample.
  if (link.place == Place::OutOfTheFolder) fs::remove(referenceFolder / "DAT" / "BEVEZET.DAT");
  const ReaderRun reference = RunReader(READER_BINARY, referenceFolder, kPrint, {"S"});
  ASSERT_EQ(reference.exitCode, 0) << reference.standardError;

  const ReaderRun run = RunReader(READER_BINARY, folder, kPrint, {"S"}, {{}, issue, kSecondsLimit});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  for (const char* snapshot : {"page", "printed", "back"})
    EXPECT_TRUE(run.Screen(snapshot) == reference.Screen(snapshot)) << snapshot << "\n" << run.Text(snapshot);
  EXPECT_TRUE(ReadWholeFile(issue / "LPT1.PRN") == ReadWholeFile(referenceFolder / "LPT1.PRN"))
      << ReadWholeFile(issue / "LPT1.PRN").size() << " bytes printed";
  // Pins down the printout itself, since two equal files could both be wrong: printing a missing
  // article gives a single line break and no text.
  if (link.place == Place::OutOfTheFolder) {
    EXPECT_EQ(ReadWholeFile(issue / "LPT1.PRN"), "\r\n");
  }
  EXPECT_EQ(FolderContents(outside), outsideBefore);
  EXPECT_EQ(ReadWholeFile(outside / "DAT" / "BEVEZET.DAT"), secret);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkInTheIssueFolder, ::testing::ValuesIn(kFolderLinks),
                         [](const auto& param) { return std::string(param.param.name); });

// The link's text is relative and resolves beside the link itself. The issue is passed by the
// link's name, and the printout is looked for in the real folder. Standard error must be empty, so
// such a folder does not even bring a warning.
TEST(IssueFolderLink, AFolderThatIsItselfALinkWorks) {
  const fs::path folder = MakeRunFolder("issue-link", false);
  CopySampleIssue(folder / "real-issue");
  fs::create_directory_symlink("real-issue", folder / "issue");
  const fs::path referenceFolder = MakeRunFolder("issue-link-reference", true);
  const ReaderRun reference = RunReader(READER_BINARY, referenceFolder, kPrint, {"S"});
  ASSERT_EQ(reference.exitCode, 0) << reference.standardError;
  const ReaderRun run = RunReader(READER_BINARY, folder, kPrint, {"S"}, {{}, folder / "issue", kSecondsLimit});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  for (const char* snapshot : {"page", "printed", "back"})
    EXPECT_TRUE(run.Screen(snapshot) == reference.Screen(snapshot)) << snapshot << "\n" << run.Text(snapshot);
  EXPECT_TRUE(ReadWholeFile(folder / "real-issue" / "LPT1.PRN") == ReadWholeFile(referenceFolder / "LPT1.PRN"));
}

}  // namespace
