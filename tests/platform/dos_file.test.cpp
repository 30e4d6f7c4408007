#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/dos_paths.h"
#include "support/machine_fixture.h"

namespace {

using testing_support::MachineTest;

class DosFileTest : public MachineTest {};

// Reads every line of a text file the way the reader does.
std::vector<std::string> ReadAllLinesWith(const std::string& path, std::string (*readLine)(pc::DosFile&)) {
  pc::DosFile file;
  std::vector<std::string> lines;
  if (!pc::OpenText(file, path)) return lines;
  lines.push_back(readLine(file));
  while (!pc::TextEof(file)) lines.push_back(readLine(file));
  pc::CloseFile(file);
  return lines;
}

std::string ByCopy(pc::DosFile& file) { return std::string(pc::ReadLine(file).View()); }

std::string ByView(pc::DosFile& file) {
  pc::PString<255> spare;
  return std::string(pc::ReadLineView(file, spare));
}

// The lines as ReadLine reads them; ReadLineView must read the same.
std::vector<std::string> ReadAllLines(const std::string& path) {
  std::vector<std::string> lines = ReadAllLinesWith(path, ByCopy);
  EXPECT_EQ(ReadAllLinesWith(path, ByView), lines) << "ReadLineView differs from ReadLine on " << path;
  return lines;
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(DosFileTest, TextLinesFollowTheLineRules) {
  const std::string longLine(300, 'x');
  const LineCase cases[] = {
      {"empty file", "", {""}},
      {"CR LF", "abc\r\n", {"abc"}},
      {"CR LF twice", "abc\r\n\r\n", {"abc", ""}},
      {"CR alone", "ab\rcd", {"ab", "cd"}},
      {"lone LF is a character", "a\nb\r\nc", {"a\nb", "c"}},
      {"LF after CR belongs to the line end only once", "a\r\n\nb", {"a", "\nb"}},
      {"last line without end", "one\r\ntwo", {"one", "two"}},
      {"Ctrl-Z ends the file", "one\r\ntwo\r\n\x1Athree\r\n", {"one", "two"}},
      {"Ctrl-Z inside a line", "ab\x1A" + std::string("cd"), {"ab"}},
      {"255 characters kept", longLine + "\r\nnext", {std::string(255, 'x'), "next"}},
      {"exactly 255 characters", std::string(255, 'x') + "\r\nnext", {std::string(255, 'x'), "next"}},
      {"256 characters", std::string(256, 'x') + "\r\nnext", {std::string(255, 'x'), "next"}},
  };
  for (const LineCase& c : cases) {
    WriteFile("T.TXT", c.bytes);
    EXPECT_EQ(ReadAllLines("T.TXT"), c.lines) << c.name;
  }
}

// A line end or a Ctrl-Z at every place of a line, within its first 64
// characters (searched at once) and past them, up to past the 256th (where
// a line stops being kept whole), between characters of the same low bits
// that end nothing.
TEST_F(DosFileTest, LineEndsAreFoundAtEveryPlaceOfALine) {
  for (std::size_t at = 0; at < 300; ++at) {
    const std::string before(at, static_cast<char>(13 + 128));
    const std::string kept = before.substr(0, 255);
    WriteFile("T.TXT", before + "\rnext\x1A" + before + "\x1A\r");
    EXPECT_EQ(ReadAllLines("T.TXT"), (std::vector<std::string>{kept, "next"})) << "line end at " << at;
    WriteFile("T.TXT", "first\r\n" + before + "\x1A" + "\rrest");
    // A Ctrl-Z first in a line ends the file before that line.
    const std::vector<std::string> lines =
        at == 0 ? std::vector<std::string>{"first"} : std::vector<std::string>{"first", kept};
    EXPECT_EQ(ReadAllLines("T.TXT"), lines) << "Ctrl-Z at " << at;
  }
}

// The file is read in parts of pc::kReadAheadBytes: a line end, a line feed
// or a Ctrl-Z on either side of a part's end, and lines longer than a part.
TEST_F(DosFileTest, LineRulesHoldAcrossTheReadAheadsParts) {
  const std::size_t part = pc::kReadAheadBytes;
  const std::string filler(part - 4, 'f');
  const std::string huge(3 * part + 17, 'h');
  const LineCase cases[] = {
      {"CR last in a part, LF first in the next", "ab\r" + filler + "\r\ncd", {"ab", filler.substr(0, 255), "cd"}},
      {"CR and LF split", std::string(part - 1, 'a') + "\r\nb", {std::string(255, 'a'), "b"}},
      {"CR ends a part, no LF", std::string(part - 1, 'a') + "\rb", {std::string(255, 'a'), "b"}},
      {"Ctrl-Z first in a part", std::string(part, 'a') + "\x1A\r\nb", {std::string(255, 'a')}},
      {"line over several parts", "x\r\n" + huge + "\r\ny", {"x", huge.substr(0, 255), "y"}},
      {"Ctrl-Z deep inside a long line", huge + "\x1A" + "\r\nafter", {huge.substr(0, 255)}},
  };
  for (const LineCase& c : cases) {
    WriteFile("T.TXT", c.bytes);
    EXPECT_EQ(ReadAllLines("T.TXT"), c.lines) << c.name;
  }
}

// Short lines up to a part's end: the last short line ends with its CR, its
// LF or its last character at the part's end, or a Ctrl-Z comes first in
// the next part.
TEST_F(DosFileTest, ShortLinesEndAtEveryPlaceAroundThePartsEnd) {
  const std::size_t part = pc::kReadAheadBytes;
  for (std::size_t tail = 0; tail < 12; ++tail) {
    // Lines of 8 characters up to `tail` bytes before the part's end.
    const std::size_t shortLines = (part - 8 - tail) / 10;
    std::string bytes;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < shortLines; ++i) {
      bytes += "yyyyyyyy\r\n";
      expected.emplace_back("yyyyyyyy");
    }
    const std::string last(part - tail - bytes.size(), 'z');
    for (const std::string& after : {std::string("\r\nnext"), std::string("\rnext"), std::string("\x1A\r\nnext")}) {
      std::vector<std::string> lines = expected;
      lines.push_back(last);
      if (after[0] != 26) lines.emplace_back("next");
      WriteFile("T.TXT", bytes + last + after);
      EXPECT_EQ(ReadAllLines("T.TXT"), lines) << "last line of " << last.size() << " ends " << tail << " bytes before";
    }
  }
}

// A hole of a sparse file reads as zeros: inside a long line it is skipped
// like any other characters, and a hole that runs to the end ends the file.
TEST_F(DosFileTest, HolesOfASparseFileAreCharactersOfTheirLine) {
  struct SparseCase {
    const char* name;
    std::string before;
    off_t holeBytes;
    std::string after;
    std::vector<std::string> lines;
  };
  const std::string zeros(253, '\0');
  const SparseCase cases[] = {
      {"hole then a line end", "ab", 1 << 30, "\r\ncd", {"ab" + zeros, "cd"}},
      {"hole to the end", "ab", off_t{1} << 33, "", {"ab" + zeros}},
      {"line end before the hole", "ab\r\n", 1 << 30, "", {"ab", std::string(255, '\0')}},
      {"Ctrl-Z after the hole", "ab", 1 << 30, "\x1A\r\ncd", {"ab" + zeros}},
  };
  for (const SparseCase& c : cases) {
    WriteFile("S.TXT", c.before);
    const std::filesystem::path path = std::filesystem::current_path() / "S.TXT";
    std::filesystem::resize_file(path, c.before.size() + static_cast<std::size_t>(c.holeBytes));
    if (!c.after.empty()) {
      std::FILE* out = std::fopen(path.c_str(), "ab");
      ASSERT_NE(out, nullptr);
      std::fwrite(c.after.data(), 1, c.after.size(), out);
      std::fclose(out);
    }
    EXPECT_EQ(ReadAllLines("S.TXT"), c.lines) << c.name;
    std::filesystem::remove(path);
  }
}

TEST_F(DosFileTest, DosPathsResolveIgnoringCase) {
  WriteFile("dat/Bevezet.dat", "x");
  pc::DosFile file;
  ASSERT_TRUE(pc::OpenExisting(file, "DAT\\BEVEZET.DAT", 1));
  EXPECT_EQ(pc::FileSize(file), 1);
  pc::CloseFile(file);
  EXPECT_EQ(pc::IoResult(), 0);
}

TEST_F(DosFileTest, PathsOutsideTheFolderAreRefused) {
  WriteFile("inner/X.TXT", "x");
  std::filesystem::current_path(folder / "inner");
  pc::DosFile file;
  for (const char* path : {"..\\inner\\X.TXT", "\\X.TXT", "C:X.TXT", "C:\\X.TXT", ""}) {
    EXPECT_FALSE(pc::OpenExisting(file, path, 1)) << path;
    EXPECT_NE(pc::IoResult(), 0) << path;
  }
  EXPECT_TRUE(pc::OpenExisting(file, ".\\X.TXT", 1));
  pc::CloseFile(file);
}

TEST_F(DosFileTest, OpenErrorsAreReportedOnceAndNeverBlockLaterOperations) {
  WriteFile("GOOD.TXT", "ok");
  std::filesystem::create_directory(folder / "ADIR");
  ASSERT_EQ(mkfifo((folder / "PIPE").c_str(), 0644), 0);
  struct Case {
    const char* path;
    std::uint16_t error;
  };
  for (const Case c : {Case{"MISSING.TXT", pc::kFileNotFound}, Case{"NODIR\\X.TXT", pc::kPathNotFound},
                       Case{"ADIR", pc::kAccessDenied}, Case{"PIPE", pc::kAccessDenied}}) {
    pc::DosFile file;
    EXPECT_FALSE(pc::OpenExisting(file, c.path, 1)) << c.path;
    EXPECT_EQ(pc::IoResult(), c.error) << c.path;
    EXPECT_EQ(pc::IoResult(), 0) << "read and cleared: " << c.path;
    EXPECT_EQ(ReadAllLines("GOOD.TXT"), std::vector<std::string>{"ok"}) << "after " << c.path;
  }
}

TEST_F(DosFileTest, UntypedFilesReadWholeRecords) {
  WriteFile("R.BIN", std::string(250, 'r'));
  pc::DosFile file;
  ASSERT_TRUE(pc::OpenExisting(file, "R.BIN", 80));
  EXPECT_EQ(pc::FileSize(file), 3);
  std::uint8_t buffer[400] = {};
  EXPECT_EQ(pc::BlockRead(file, buffer, 5), 3u);  // the last 10 bytes make no whole record
  EXPECT_EQ(buffer[249], 'r');
  EXPECT_TRUE(pc::AtEof(file));
  pc::CloseFile(file);
}

// The end of a file and its size as the system gives them, at every step of
// a block read in blocks of every size, across the read-ahead's parts; and
// for a file written, after each write.
TEST_F(DosFileTest, SizeAndEndFollowEveryReadAndWrite) {
  const std::uint32_t length = pc::kReadAheadBytes * 2 + 77;
  WriteFile("B.BIN", std::string(length, 'b'));
  for (const std::uint32_t block : {1u, 4096u, pc::kReadAheadBytes - 1, pc::kReadAheadBytes, length}) {
    SCOPED_TRACE(block);
    pc::DosFile file;
    ASSERT_TRUE(pc::OpenExisting(file, "B.BIN", 1));
    EXPECT_EQ(pc::FileSize(file), static_cast<std::int32_t>(length));
    std::vector<std::uint8_t> buffer(block);
    std::uint32_t read = 0;
    while (!pc::AtEof(file)) {
      EXPECT_EQ(pc::IoResult(), 0);
      const std::uint32_t got = pc::BlockRead(file, buffer.data(), block);
      ASSERT_EQ(got, std::min(block, length - read));
      read += got;
    }
    EXPECT_EQ(read, length);
    EXPECT_EQ(pc::BlockRead(file, buffer.data(), 1), 0u);
    EXPECT_TRUE(pc::AtEof(file));
    pc::CloseFile(file);
  }
  pc::DosFile written;
  ASSERT_TRUE(pc::CreateFile(written, "B.BIN", 10));
  EXPECT_EQ(pc::FileSize(written), 0);
  EXPECT_TRUE(pc::AtEof(written));
  const std::string record(10, 'w');
  for (int records = 1; records <= 3; ++records) {
    ASSERT_EQ(pc::BlockWrite(written, record.data(), 1), 1u);
    EXPECT_EQ(pc::FileSize(written), records);
    EXPECT_TRUE(pc::AtEof(written));
  }
  pc::CloseFile(written);
  EXPECT_EQ(std::filesystem::file_size(folder / "B.BIN"), 30u);
}

TEST_F(DosFileTest, CreateReplacesAFileOfAnyCase) {
  WriteFile("revo6.cfg", "old contents");
  pc::DosFile file;
  ASSERT_TRUE(pc::CreateFile(file, "REVO6.CFG", 1));
  EXPECT_EQ(pc::BlockWrite(file, "new", 3), 3u);
  pc::CloseFile(file);
  EXPECT_EQ(ReadFile("revo6.cfg"), "new");
  EXPECT_FALSE(std::filesystem::exists(folder / "REVO6.CFG"));
}

TEST_F(DosFileTest, ReplaceAndErase) {
  WriteFile("A.TMP", "a");
  WriteFile("B.CFG", "b");
  EXPECT_TRUE(pc::ReplaceFile("A.TMP", "B.CFG"));
  EXPECT_EQ(ReadFile("B.CFG"), "a");
  EXPECT_FALSE(std::filesystem::exists(folder / "A.TMP"));
  EXPECT_TRUE(pc::EraseFile("b.cfg"));
  EXPECT_FALSE(std::filesystem::exists(folder / "B.CFG"));
  EXPECT_FALSE(pc::EraseFile("B.CFG"));
  EXPECT_EQ(pc::IoResult(), pc::kFileNotFound);
}

// Links in the issue folder, opened by openat2 and by the resolved-path check
// of kernels without it: inside the folder they work, out of it they are
// missing files, and nothing is created or written through one.
TEST_F(DosFileTest, LinksStayInsideTheFolderByEitherCheck) {
  namespace fs = std::filesystem;
  const fs::path outside = folder.parent_path() / (folder.filename().string() + "-outside");
  fs::create_directories(outside);
  {
    std::FILE* out = std::fopen((outside / "SECRET.DAT").c_str(), "wb");
    std::fputs("secret", out);
    std::fclose(out);
  }
  WriteFile("SUB/REAL.DAT", "inside");
  fs::create_symlink("SUB/REAL.DAT", folder / "IN.DAT");
  fs::create_symlink(folder / "SUB" / "REAL.DAT", folder / "ABS.DAT");
  fs::create_symlink(outside / "SECRET.DAT", folder / "OUT.DAT");
  fs::create_symlink("../" + outside.filename().string() + "/SECRET.DAT", folder / "REL.DAT");
  fs::create_symlink(outside, folder / "LDIR");
  fs::create_symlink(outside / "NEW.DAT", folder / "DANGLING.DAT");
  const struct {
    const char* path;
    std::uint16_t error;
    const char* content;
  } cases[] = {
      {"IN.DAT", pc::kNoError, "inside"},          {"ABS.DAT", pc::kNoError, "inside"},
      {"OUT.DAT", pc::kFileNotFound, ""},          {"REL.DAT", pc::kFileNotFound, ""},
      {"LDIR\\SECRET.DAT", pc::kFileNotFound, ""}, {"DANGLING.DAT", pc::kFileNotFound, ""},
  };
  for (const bool resolvedPathCheck : {false, true}) {
    pc::UseResolvedPathCheckOnly(resolvedPathCheck);
    for (const auto& c : cases) {
      pc::DosFile file;
      const bool opened = pc::OpenExisting(file, c.path, 1);
      EXPECT_EQ(pc::IoResult(), c.error) << c.path << (resolvedPathCheck ? ", resolved-path check" : ", openat2");
      std::string bytes(16, '\0');
      if (opened) {
        bytes.resize(pc::BlockRead(file, bytes.data(), 16));
        pc::CloseFile(file);
      } else {
        bytes.clear();
      }
      EXPECT_EQ(bytes, c.content) << c.path;
    }
    for (const char* path : {"OUT.DAT", "DANGLING.DAT", "IN.DAT"}) {
      pc::DosFile file;
      EXPECT_FALSE(pc::CreateFile(file, path, 1))
          << "created through the link " << path << (resolvedPathCheck ? ", resolved-path check" : ", openat2");
      pc::IoResult();
    }
    EXPECT_EQ(ReadFile("SUB/REAL.DAT"), "inside");
  }
  pc::UseResolvedPathCheckOnly(false);
  std::FILE* in = std::fopen((outside / "SECRET.DAT").c_str(), "rb");
  char secret[16] = {};
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(std::fread(secret, 1, sizeof secret, in), 6u);
  std::fclose(in);
  EXPECT_STREQ(secret, "secret");
  EXPECT_FALSE(fs::exists(outside / "NEW.DAT"));
  fs::remove_all(outside);
}

}  // namespace

namespace {

// A save killed between creating its temporary file and the rename leaves
// the file behind; the next one removes such leftovers of ours once they are
// stale, and nothing else.
TEST_F(DosFileTest, ATemporaryFileRemovesStaleLeftoversOfItsKind) {
  namespace fs = std::filesystem;
  const auto write = [](const std::string& name) { std::ofstream(name) << "left"; };
  const auto age = [](const std::string& name, time_t seconds) {
    const timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
  };
  const struct {
    std::string name;
    time_t ageSeconds;
    bool link;
    bool removed;
  } cases[] = {
      {"0A1B2C3D.$$$", 3600, false, true},                                        // ours, an hour old
      {"FFFFFFFF.$$$", 11 * 60, false, true}, {"12345678.$$$", 5, false, false},  // a save in progress
      {"REVO6.$$$", 3600, false, false},                                          // not a name of ours
      {"0a1b2c3d.$$$", 3600, false, false},                                       // ours are capitals
      {"ABCDEF01.$$$", 3600, true, false},                                        // a link is never removed
      {"ABCDEF0.$$$", 3600, false, false},
  };
  write("target");
  for (const auto& c : cases) {
    if (c.link)
      fs::create_symlink("target", c.name);
    else
      write(c.name);
    age(c.name, c.ageSeconds);
  }
  pc::DosFile file;
  std::string made;
  ASSERT_TRUE(pc::CreateTempFile(file, "", made));
  pc::CloseFile(file);
  for (const auto& c : cases)
    EXPECT_EQ(fs::symlink_status(c.name).type() == fs::file_type::not_found, c.removed) << c.name;
  EXPECT_TRUE(fs::exists(made));
  EXPECT_TRUE(fs::exists("target"));
}

}  // namespace
