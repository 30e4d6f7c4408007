// The terminal host's pictures: where they go (never so that the terminal
// scrolls), what the terminal is asked and how its answers choose the
// protocol, and the kitty, iTerm2 and sixel images read back by independent
// decoders (Pillow, ImageMagick).
#include "hosts/terminal/terminal_pictures.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <thread>

#include "hosts/terminal/terminal_pictures_colours.h"
#include "hosts/terminal/terminal_pictures_place.h"
#include "hosts/terminal/terminal_pictures_png.h"
#include "hosts/terminal/terminal_pictures_probe.h"
#include "hosts/terminal/terminal_pictures_symbols.h"
#include "hosts/terminal/terminal_pictures_wire.h"
#include "support/command_run.h"
#include "support/missing.h"
#include "support/pillow_pictures.h"
#include "support/reader_run.h"
#include "support/vterm_screen.h"

namespace {

using hosts::PictureChoice;
using hosts::TerminalReport;

// Gives the word used in traces and comparisons. A value outside the four named cases falls to
// "auto", so a test that expects one of the four protocols also fails, with a readable word, if
// Auto comes back unresolved.
const char* Name(PictureChoice protocol) {
  switch (protocol) {
    case PictureChoice::Kitty:
      return "kitty";
    case PictureChoice::Sixel:
      return "sixel";
    case PictureChoice::Iterm:
      return "iterm";
    case PictureChoice::Symbols:
      return "symbols";
    default:
      return "auto";
  }
}

// A sixel or iTerm2 image leaves the cursor on the row below its last one;
// kitty (C=1) and symbols leave it inside the picture. Either way the cursor
// must stay on the screen, or the terminal scrolls.
TEST(PicturePlace, NoPictureMakesTheTerminalScroll) {
  // The fields are rows, columns, cell width and cell height. Two sizes matter most here: the
  // first has no cell size (0 x 0), and the last has square cells, where 4:3 needs a different
  // number of columns than with tall cells.
  const hosts::TerminalSize sizes[] = {
      {25, 80, 0, 0},    {40, 120, 10, 20}, {30, 100, 9, 19}, {24, 80, 8, 16},   {50, 100, 7, 15},
      {25, 200, 10, 20}, {60, 80, 10, 20},  {26, 81, 11, 23}, {100, 300, 6, 13}, {25, 80, 12, 12},
  };
  for (const PictureChoice protocol :
       {PictureChoice::Kitty, PictureChoice::Sixel, PictureChoice::Iterm, PictureChoice::Symbols}) {
    for (const hosts::TerminalSize& size : sizes) {
      SCOPED_TRACE(std::string(Name(protocol)) + " in " + std::to_string(size.columns) + "x" +
                   std::to_string(size.rows) + " cells of " + std::to_string(size.cellWidth) + "x" +
                   std::to_string(size.cellHeight));
      const hosts::PicturePlace place = hosts::PlacePicture(protocol, size);
      // These two protocols need a spare row under the picture. In 25 rows a sixel picture may end
      // at row 24 at the latest, counted from the top, while a kitty picture may fill all 25.
      const bool cursorBelow = protocol == PictureChoice::Sixel || protocol == PictureChoice::Iterm;
      EXPECT_GE(place.top, 0);
      EXPECT_GE(place.left, 0);
      EXPECT_LE(place.left + place.columns, size.columns);
      EXPECT_LE(place.top + place.rows + (cursorBelow ? 1 : 0), size.rows) << "the cursor's row after it";
      // The picture's shape is the PC screen's 4:3.
      const double width = protocol == PictureChoice::Sixel ? place.pixelWidth : place.columns * place.cellWidth;
      // Sixel is measured by its own pixels, because it may be smaller than the cells it stands
      // on; the others are stretched over their cells. The cell size comes from the place, not
      // from the size asked for, so where the terminal gave 0 x 0 the place must supply a usable
      // one, or the ratio would be 0 / 0.
      const double height = protocol == PictureChoice::Sixel ? place.pixelHeight : place.rows * place.cellHeight;
      // Whole cells and whole sixel bands rarely give exactly 4:3, so the ratio may lie between
      // about 1.29 and 1.37.
      EXPECT_NEAR(width / height, 4.0 / 3.0, 0.04);
      if (protocol == PictureChoice::Sixel) {
        EXPECT_EQ(place.pixelHeight % 6, 0) << "whole sixel bands";
        EXPECT_LE(place.pixelHeight, place.rows * place.cellHeight);
        EXPECT_LE(place.pixelWidth, place.columns * place.cellWidth);
        // As large as the rows or the columns allow.
        const bool rowsFull = place.pixelHeight + 6 + place.cellHeight >= (size.rows - 1) * place.cellHeight;
        // Rounding down costs some pixels: up to 8 across, and up to a band of 6 plus one cell
        // downwards. In 30 rows of 19 pixels the last row is kept for the cursor, so 29 * 19 = 551
        // pixels are left and a height from 526 on counts as full. Reaching one of the two limits
        // is enough, since the fixed shape stops the other side from growing.
        const bool columnsFull = place.pixelWidth + 8 >= size.columns * place.cellWidth;
        EXPECT_TRUE(rowsFull || columnsFull) << place.pixelWidth << "x" << place.pixelHeight;
      }
    }
  }
}

// Replies of real terminals to the three queries, and what they mean.
TEST(TerminalProbe, RepliesOfRealTerminalsChooseTheProtocol) {
  struct Case {
    const char* terminal;
    const char* replies;
    TerminalReport expected;
  };
  // The cell size reply names the height first: "6;17;9t" is a cell 9 wide and 17 high. Sixel is
  // the parameter 4 in the reply ending in "c", as a whole number, so neither the 64 of the plain
  // xterm nor its 14-like neighbours may count. That last reply also marks the end: cut off before
  // its "c", the report keeps the cell size already read but is neither answered nor sixel,
  // although a 4 has come.
  const Case cases[] = {
      {"xterm -ti vt340", "\x1b[6;17;9t\x1b[?63;1;2;4;6;9;15;16;22;28c", {true, false, true, 9, 17}},
      {"xterm", "\x1b[6;17;9t\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", {true, false, false, 9, 17}},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", {true, true, false, 10, 20}},
      {"foot", "\x1b[6;17;8t\x1b[?62;4;22;28c", {true, false, true, 8, 17}},
      {"tmux", "\x1b[?1;2c", {true, false, false, 0, 0}},
      {"a kitty error", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", {true, false, false, 0, 0}},
      {"only half a reply", "\x1b[6;17;9t\x1b[?63;1;2;4", {false, false, false, 9, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    bool complete = false;
    // The flag and the report's own "answered" must agree, so a caller that reads in pieces can go
    // on until the flag is set.
    const TerminalReport report = hosts::ParseReplies(c.replies, complete);
    EXPECT_EQ(complete, c.expected.answered);
    EXPECT_EQ(report.answered, c.expected.answered);
    EXPECT_EQ(report.kitty, c.expected.kitty);
    EXPECT_EQ(report.sixel, c.expected.sixel);
    EXPECT_EQ(report.cellWidth, c.expected.cellWidth);
    EXPECT_EQ(report.cellHeight, c.expected.cellHeight);
  }
}

TEST(TerminalProbe, AutoFollowsTheAnswerElseTheEnvironment) {
  char kittyTerm[] = "TERM=xterm-kitty";
  char footTerm[] = "TERM=foot";
  char xterm[] = "TERM=xterm-256color";
  char iterm[] = "TERM_PROGRAM=iTerm.app";
  char tmux[] = "TMUX=/tmp/tmux-0/default,1,0";
  // Laid out like the process's environ: "NAME=value" strings ended by a null pointer. The strings
  // are writable arrays because the parameter is a char**.
  char* kittyEnv[] = {kittyTerm, nullptr};
  char* footEnv[] = {footTerm, nullptr};
  char* xtermEnv[] = {xterm, nullptr};
  char* itermEnv[] = {xterm, iterm, nullptr};
  char* tmuxEnv[] = {kittyTerm, tmux, nullptr};
  // A default report stands for a terminal that did not answer; the other three have answered,
  // with or without a picture protocol.
  const TerminalReport silent{};
  const TerminalReport sixel{true, false, true, 0, 0};
  const TerminalReport kitty{true, true, false, 0, 0};
  const TerminalReport plain{true, false, false, 0, 0};
  struct Case {
    const char* what;
    PictureChoice choice;
    TerminalReport report;
    char** environment;
    PictureChoice expected;
  };
  // A protocol named by the user beats everything: Sixel stays Sixel although the terminal reports
  // kitty. Under Auto a report of kitty or sixel decides. An answer without either still yields
  // iTerm2 if TERM_PROGRAM names it, as the report has no field for that protocol, but it
  // outweighs a TERM of kitty inside tmux. TERM picks kitty or sixel when nothing was answered.
  const Case cases[] = {
      {"xterm -ti vt340", PictureChoice::Auto, sixel, xtermEnv, PictureChoice::Sixel},
      {"kitty", PictureChoice::Auto, kitty, kittyEnv, PictureChoice::Kitty},
      {"a plain xterm", PictureChoice::Auto, plain, xtermEnv, PictureChoice::Symbols},
      {"iTerm2", PictureChoice::Auto, plain, itermEnv, PictureChoice::Iterm},
      {"tmux in kitty", PictureChoice::Auto, plain, tmuxEnv, PictureChoice::Symbols},
      {"silent, foot by name", PictureChoice::Auto, silent, footEnv, PictureChoice::Sixel},
      {"silent, kitty by name", PictureChoice::Auto, silent, kittyEnv, PictureChoice::Kitty},
      {"silent, xterm by name", PictureChoice::Auto, silent, xtermEnv, PictureChoice::Symbols},
      {"named", PictureChoice::Sixel, kitty, kittyEnv, PictureChoice::Sixel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compared as words, so that a failure prints "sixel" and "kitty" instead of bare enum
    // numbers.
    EXPECT_EQ(Name(hosts::ChooseProtocol(c.choice, c.report, c.environment)), std::string(Name(c.expected)));
  }
}

// The probe over a pipe pair: a terminal that answers, and one that stays
// silent (the probe then gives up after its time).
TEST(TerminalProbe, AsksAndReadsTheAnswerOrGivesUpInTime) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "answers" : "silent");
    // One pipe carries the queries, the other the replies; in both, [0] is the end to read and [1]
    // the end to write.
    int toTerminal[2], fromTerminal[2];
    ASSERT_EQ(pipe(toTerminal), 0);
    ASSERT_EQ(pipe(fromTerminal), 0);
    std::string asked;
    std::thread terminal([&] {
      char buffer[256];
      // A pipe may deliver the queries in several pieces, so the thread collects until their full
      // length has come and replies after that.
      while (asked.size() < hosts::ProbeQueries().size()) {
        const ssize_t count = read(toTerminal[0], buffer, sizeof buffer);
        if (count <= 0) break;
        asked.append(buffer, static_cast<std::size_t>(count));
      }
      if (answers) {
        const std::string reply = "\x1b[6;17;8t\x1b[?62;4;22c";
        EXPECT_EQ(write(fromTerminal[1], reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
      }
    });
    const auto start = std::chrono::steady_clock::now();
    const TerminalReport report = hosts::AskTerminal(fromTerminal[0], toTerminal[1], 300);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The thread writes `asked` without a lock, so the test may look at it only after the join.
    // The descriptors are closed later still, when nobody reads from them any more.
    terminal.join();
    EXPECT_EQ(asked, hosts::ProbeQueries());
    EXPECT_EQ(report.answered, answers);
    EXPECT_EQ(report.sixel, answers);
    // The silent terminal must leave the cell size at 0, not at a guess; the answering one said 17
    // high and 8 wide.
    EXPECT_EQ(report.cellWidth, answers ? 8 : 0);
    if (!answers) {
      EXPECT_LT(seconds, 2.0) << "gives up";
    }
    for (const int fd : {toTerminal[0], toTerminal[1], fromTerminal[0], fromTerminal[1]}) close(fd);
  }
}

// A picture of 64 areas of their own colours, noise between their middles
// (so that it does not compress to nothing).
render::IndexedFrame AreasPicture() {
  render::IndexedFrame frame;
  frame.width = 320;
  frame.height = 200;
  frame.indices.resize(320 * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // An area is 40 x 25 pixels and its middle a block of 7 x 7 around (20, 12). The margin
      // matters for scaled images: a sample that lands a pixel or two off still hits the area's
      // own colour and not the noise.
      const bool middle = std::abs(x % 40 - 20) < 4 && std::abs(y % 25 - 12) < 4;
      // Middles get the area's number, 0 to 63, counted along the rows: pixel (100, 60) lies in
      // column 2 of row 2, so its index is 2 * 8 + 2 = 18. The noise uses the indices 0 to 250 and
      // is the same on every run.
      frame.indices[static_cast<std::size_t>(y * 320 + x)] =
          static_cast<std::uint8_t>(middle ? (y / 25) * 8 + x / 40 : (x * 7919 + y * 104729) % 251);
    }
  // Entry 18 becomes (72, 201, 154). Red alone tells the 64 areas apart, as it rises by 4 from 0
  // to 252 before it wraps. Green goes below zero from entry 86 on and wraps in the cast, which
  // concerns just the noise.
  for (int entry = 0; entry < 256; ++entry)
    frame.palette[static_cast<std::size_t>(entry)] = {static_cast<std::uint8_t>(entry * 4 % 256),
                                                      static_cast<std::uint8_t>(255 - entry * 3),
                                                      static_cast<std::uint8_t>(entry * 37 % 256)};
  return frame;
}

// Pixels are three bytes each, red, green, blue, row after row without padding. At() expects a
// point inside the picture.
struct Rgb24 {
  int width = 0, height = 0;
  std::string pixels;
  render::Rgb At(int x, int y) const {
    const std::size_t at = static_cast<std::size_t>(y * width + x) * 3;
    return {static_cast<std::uint8_t>(pixels[at]), static_cast<std::uint8_t>(pixels[at + 1]),
            static_cast<std::uint8_t>(pixels[at + 2])};
  }
};

// The picture in `file` as Pillow reads it.
Rgb24 ReadWithPillow(const std::filesystem::path& file) {
  const std::optional<testing_support::PillowPicture> picture = testing_support::PillowRgb(file);
  // An unreadable file becomes a picture of width 0, which ExpectAreas reports before it looks at
  // a pixel.
  if (!picture) return {};
  return {picture->width, picture->height, picture->pixels};
}

// Each character adds 6 bits, and a byte goes out as soon as 8 are waiting. "TWE=" gives 19, 22
// and 4: after two characters 12 bits are there and 'M' goes out with 4 left, after the third 10
// bits and 'a' goes out with 2 left; the padding ends it, and those 2 bits are dropped.
std::string Base64Decode(const std::string& text) {
  std::string out;
  int bits = 0, value = 0;
  for (const char c : text) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = strchr(digits, c);
    if (c == '=' || at == nullptr) break;
    value = value << 6 | static_cast<int>(at - digits);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

// Looks at the middle of each area, scaled to the image's size. Area 18 has its middle at (100,
// 62) in the 320 x 200 frame, thus at (200, 148) in an image of 640 x 480. PNG must match exactly
// (tolerance 0); sixel's steps of one percent are about 2.55 levels, hence the 3 given there.
void ExpectAreas(const Rgb24& image, const render::IndexedFrame& frame, int tolerance) {
  // Ends this helper but not the calling test, which goes on with the failure recorded.
  ASSERT_GT(image.width, 0);
  for (int area = 0; area < 64; ++area) {
    const int x = (area % 8 * 40 + 20) * image.width / 320;
    const int y = (area / 8 * 25 + 12) * image.height / 200;
    const render::Rgb shown = image.At(x, y);
    const render::Rgb expected = frame.palette[static_cast<std::size_t>(area)];
    SCOPED_TRACE("area " + std::to_string(area));
    EXPECT_NEAR(shown.red, expected.red, tolerance);
    EXPECT_NEAR(shown.green, expected.green, tolerance);
    EXPECT_NEAR(shown.blue, expected.blue, tolerance);
  }
}

class PictureOutput : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = testing_support::MakeRunFolder("picture-output", false); }
  std::filesystem::path folder_;
};

TEST_F(PictureOutput, KittyImagesArePngInChunksOnTheirCellsWithoutAReply) {
  const render::IndexedFrame frame = AreasPicture();
  hosts::TerminalPictures pictures(PictureChoice::Kitty, render::ColourDepth::TrueColour);
  const std::string out = pictures.Render(frame, {40, 120, 10, 20});
  const hosts::PicturePlace place = hosts::PlacePicture(PictureChoice::Kitty, {40, 120, 10, 20});
  // The place counts from 0 and the terminal's cursor from 1, hence the + 1. A search from the
  // back limited to position 0 finds the text only at the very start, so nothing may precede the
  // cursor move.
  ASSERT_EQ(out.rfind("\x1b[" + std::to_string(place.top + 1) + ";" + std::to_string(place.left + 1) + "H", 0), 0u);
  // Group 1 is the keys before the semicolon, group 2 the base64 data up to the closing escape and
  // backslash.
  const std::regex chunk("\x1b_G([^;]*);([A-Za-z0-9+/=]*)\x1b\\\\");
  std::string payload;
  int chunks = 0;
  bool more = true;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), chunk); it != std::sregex_iterator(); ++it) {
    const std::string keys = (*it)[1];
    // `more` holds what the chunk before announced with m=1. A chunk that follows one without it
    // would not belong to the image.
    ASSERT_TRUE(more) << "no chunk after the last";
    if (chunks++ == 0) {
      // The first chunk describes the whole image: transmit and show it (a=T), as PNG (f=100),
      // leave the cursor where it is (C=1), stretched over c columns and r rows. With q=2 the
      // terminal sends no reply, which would otherwise turn up in the input like typed keys.
      const std::string wanted[] = {
          "a=T", "f=100", "q=2", "C=1", "c=" + std::to_string(place.columns), "r=" + std::to_string(place.rows)};
      // The commas around both sides make whole keys match: without them "r=2" would also be found
      // in "r=24".
      for (const std::string& key : wanted)
        EXPECT_NE(("," + keys + ",").find("," + key + ","), std::string::npos) << key << " in " << keys;
    }
    // The kitty protocol allows at most 4096 bytes of encoded data in a chunk.
    EXPECT_LE((*it)[2].length(), 4096);
    more = keys.find("m=1") != std::string::npos;
    payload += (*it)[2];
  }
  // Also fails if no chunk matched at all, as `more` starts out true.
  EXPECT_FALSE(more);
  // Makes sure the picture was large enough to test the chunking; that is what the noise in it is
  // for.
  EXPECT_GT(chunks, 1);
  std::ofstream(folder_ / "kitty.png", std::ios::binary) << Base64Decode(payload);
  const Rgb24 image = ReadWithPillow(folder_ / "kitty.png");
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 200);
  ExpectAreas(image, frame, 0);
  EXPECT_EQ(pictures.Clear(), "\x1b_Ga=d,q=2\x1b\\");
}

// Each frame of a fade is a new image put up before the last one goes, so
// that the terminal never shows the place empty in between: two ids in turn.
TEST_F(PictureOutput, KittyFramesAlternateTwoImagesAndDeleteTheLastAfterTheNew) {
  const render::IndexedFrame frame = AreasPicture();
  hosts::TerminalPictures pictures(PictureChoice::Kitty, render::ColourDepth::TrueColour);
  const hosts::TerminalSize size{40, 120, 10, 20};
  const std::string first = pictures.Render(frame, size);
  EXPECT_NE(first.find("\x1b_Ga=T,f=100,t=d,i=1,"), std::string::npos);
  EXPECT_EQ(first.find("a=d"), std::string::npos) << "nothing to delete before the first";
  // The same frame is sent again three times, and the ids must go 2, 1, 2, each time deleting the
  // one shown before.
  for (const auto& [id, previous] : {std::pair{2, 1}, std::pair{1, 2}, std::pair{2, 1}}) {
    const std::string out = pictures.Render(frame, size);
    const std::size_t put = out.find("\x1b_Ga=T,f=100,t=d,i=" + std::to_string(id) + ",");
    const std::string deletion = "\x1b_Ga=d,d=I,i=" + std::to_string(previous) + ",q=2\x1b\\";
    ASSERT_NE(put, std::string::npos) << id;
    ASSERT_GE(out.size(), deletion.size());
    // The deletion is the very end of the output, so the new image found at `put` comes before it.
    EXPECT_EQ(out.substr(out.size() - deletion.size()), deletion) << "the last image goes after the new one";
  }
  EXPECT_EQ(pictures.Clear(), "\x1b_Ga=d,q=2\x1b\\");
  // Clear also forgets which image was up, so the ids begin again at 1.
  EXPECT_NE(pictures.Render(frame, size).find("i=1,"), std::string::npos);
}

// Through tmux each kitty command is wrapped whole for its passthrough,
// its escapes doubled; the cursor move is tmux's own.
TEST(KittyThroughTmux, CommandsAreWrappedForThePassthrough) {
  // Both escapes of the kitty command are doubled, the one that opens it and the one that closes
  // it. Undoubled, the inner escape and backslash would end the wrapper early. The cursor move
  // stays outside, since tmux has to apply it to its own pane.
  EXPECT_EQ(hosts::TmuxPassthrough("\x1b[3;4H\x1b_Ga=d,q=2\x1b\\"),
            "\x1b[3;4H\x1bPtmux;\x1b\x1b_Ga=d,q=2\x1b\x1b\\\x1b\\");
  EXPECT_EQ(hosts::TmuxPassthrough("\x1b[1;1H"), "\x1b[1;1H");
}

TEST_F(PictureOutput, ItermImagesArePngStretchedOverTheirCells) {
  const render::IndexedFrame frame = AreasPicture();
  hosts::TerminalPictures pictures(PictureChoice::Iterm, render::ColourDepth::TrueColour);
  const std::string out = pictures.Render(frame, {25, 80, 0, 0});
  const hosts::PicturePlace place = hosts::PlacePicture(PictureChoice::Iterm, {25, 80, 0, 0});
  // The size is that of the PNG itself, not of its longer base64 text, and is compared with the
  // decoded data below. Width and height are plain numbers, which iTerm2 takes as cells, so the
  // picture can be placed although no cell size is known here.
  const std::regex file(
      "\x1b\\]1337;File=inline=1;size=([0-9]+);width=([0-9]+);height=([0-9]+);"
      "preserveAspectRatio=0:([A-Za-z0-9+/=]*)\x07");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(out, match, file)) << out.substr(0, 200);
  EXPECT_EQ(std::stoi(match[2]), place.columns);
  EXPECT_EQ(std::stoi(match[3]), place.rows);
  const std::string png = Base64Decode(match[4]);
  EXPECT_EQ(std::stoul(match[1]), png.size());
  std::ofstream(folder_ / "iterm.png", std::ios::binary) << png;
  ExpectAreas(ReadWithPillow(folder_ / "iterm.png"), frame, 0);
}

TEST_F(PictureOutput, SixelImagesHaveTheirPlacesSizeAndThePalettesColours) {
  if (!std::filesystem::exists("/usr/bin/convert")) SKIP_MISSING("ImageMagick is not installed");
  render::IndexedFrame frame = AreasPicture();
  hosts::TerminalPictures pictures(PictureChoice::Sixel, render::ColourDepth::TrueColour);
  const hosts::TerminalSize size{30, 100, 9, 19};
  const hosts::PicturePlace place = hosts::PlacePicture(PictureChoice::Sixel, size);
  // A fade's frames: the same image with new colours each time.
  for (const int level : {4, 16}) {
    SCOPED_TRACE("level " + std::to_string(level));
    // Faded from the full palette each time, so the levels do not multiply: a red of 72 is 18 at
    // level 4 and 72 again at level 16. One TerminalPictures renders both, so the second image
    // must not keep colours of the first.
    render::IndexedFrame faded = frame;
    for (render::Rgb& entry : faded.palette)
      entry = {static_cast<std::uint8_t>(entry.red * level / 16), static_cast<std::uint8_t>(entry.green * level / 16),
               static_cast<std::uint8_t>(entry.blue * level / 16)};
    const std::string out = pictures.Render(faded, size);
    const std::size_t start = out.find("\x1bP");
    ASSERT_NE(start, std::string::npos);
    // Just the cursor move may stand before the sixel data. It is cut off for the file, which then
    // starts with the sixel sequence itself for ImageMagick to read.
    EXPECT_EQ(out.substr(0, start),
              "\x1b[" + std::to_string(place.top + 1) + ";" + std::to_string(place.left + 1) + "H");
    EXPECT_EQ(out.substr(out.size() - 2), "\x1b\\");
    std::ofstream(folder_ / "picture.six", std::ios::binary) << out.substr(start);
    const testing_support::CommandRun convert = testing_support::RunCommand(
        {"/usr/bin/convert", "sixel:" + (folder_ / "picture.six").string(), "png:" + (folder_ / "sixel.png").string()});
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    const Rgb24 image = ReadWithPillow(folder_ / "sixel.png");
    EXPECT_EQ(image.width, place.pixelWidth);
    EXPECT_EQ(image.height, place.pixelHeight);
    // Sixel colours are given in percent.
    ExpectAreas(image, faded, 3);
  }
}

}  // namespace

namespace {

// The cells that differ between two screens: row, column and what each
// shows (a blank's foreground is never seen).
std::string Differences(const testing_support::VtermScreen& shown, const testing_support::VtermScreen& expected) {
  std::string out;
  int count = 0;
  auto describe = [](const testing_support::VtermCell& cell) {
    std::string text = std::to_string(static_cast<int>(cell.glyph)) + " bg " + std::to_string(cell.bgRed) + "," +
                       std::to_string(cell.bgGreen) + "," + std::to_string(cell.bgBlue);
    if (cell.glyph != U' ')
      text +=
          " fg " + std::to_string(cell.fgRed) + "," + std::to_string(cell.fgGreen) + "," + std::to_string(cell.fgBlue);
    return text;
  };
  for (int row = 0; row < shown.Rows(); ++row)
    for (int column = 0; column < shown.Columns(); ++column) {
      const std::string a = describe(shown.Cell(row, column)), b = describe(expected.Cell(row, column));
      // Counts every differing cell but describes the first three, which keeps the message short
      // when a whole picture is off.
      if (a != b && count++ < 3)
        out +=
            "row " + std::to_string(row) + " column " + std::to_string(column) + ": " + a + " instead of " + b + "\n";
    }
  return count == 0 ? "" : std::to_string(count) + " cells differ, e.g.\n" + out;
}

// A fade re-colours the layout of its first frames; once the palette rests,
// the picture is the one drawn at once at that palette. A frame that
// changes nothing sends nothing.
TEST(SymbolPictures, AFadeEndsOnThePictureDrawnAtOnce) {
  const render::IndexedFrame full = AreasPicture();
  for (const render::ColourDepth depth :
       {render::ColourDepth::Ansi16, render::ColourDepth::Xterm256, render::ColourDepth::TrueColour}) {
    SCOPED_TRACE("depth " + std::to_string(static_cast<int>(depth)));
    const hosts::TerminalSize size{25, 80, 0, 0};
    hosts::TerminalPictures fading(PictureChoice::Symbols, depth);
    // The screen keeps its cells from frame to frame like a real terminal, so output that leaves
    // out unchanged cells still adds up to a whole picture.
    testing_support::VtermScreen terminal(25, 80);
    // Laid out at the first level; the others are less than four times as
    // bright, so they are only re-coloured.
    for (const int k : {8, 12, 16}) {
      render::IndexedFrame frame = full;
      for (render::Rgb& entry : frame.palette)
        entry = {static_cast<std::uint8_t>(entry.red * k / 16), static_cast<std::uint8_t>(entry.green * k / 16),
                 static_cast<std::uint8_t>(entry.blue * k / 16)};
      terminal.Feed(fading.Render(frame, size));
    }
    // True says that the picture still needs a frame laid out afresh. The Render that follows does
    // this at the full palette; after it Settle must be false, and the same frame once more gives
    // no output.
    EXPECT_TRUE(fading.Settle()) << "the layout was made during the fade";
    terminal.Feed(fading.Render(full, size));
    EXPECT_FALSE(fading.Settle());
    EXPECT_EQ(fading.Render(full, size), "") << "nothing changed";

    // The reference has neither an earlier layout nor an earlier screen, so whatever the fade left
    // behind shows up as a difference.
    hosts::TerminalPictures atOnce(PictureChoice::Symbols, depth);
    testing_support::VtermScreen expected(25, 80);
    expected.Feed(atOnce.Render(full, size));
    EXPECT_EQ(Differences(terminal, expected), "");
  }
}

// The sample of a cell's 8 x 8 grid: the source pixels of sample `i` of
// `samples` over `source` pixels, as the layout takes them.
std::pair<int, int> SampleRange(int i, int samples, int source) {
  // Shrinking, a sample covers several pixels: with 80 samples over 200 pixels, sample 1 takes 2
  // up to but not including 5.
  int start = i * source / samples;
  int end = (i + 1) * source / samples;
  // Enlarging, the range can be empty: with 312 samples over 200 pixels, sample 2 starts and ends
  // at 1. It then takes the one pixel under its middle, 5 * 200 / 624 = 1, so a range holds at
  // least one pixel and the mean below never divides by zero.
  if (end <= start) {
    start = std::min((2 * i + 1) * source / (2 * samples), source - 1);
    end = start + 1;
  }
  return {start, end};
}

// In true colour each cell gets the split with the least error, each part in
// its mean colour: against every split tried on the cell's samples, at sizes
// that enlarge the picture and that shrink it.
TEST(SymbolPictures, EachCellGetsTheSplitWithTheLeastError) {
  render::IndexedFrame frame;
  frame.width = 320;
  frame.height = 200;
  frame.indices.resize(64000);
  // A fixed seed gives the same picture on every run, so a failing cell can be looked at again.
  std::mt19937 random(11);
  for (render::Rgb& entry : frame.palette)
    entry = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
             static_cast<std::uint8_t>(random())};
  // Runs of a colour, as in a dithered picture, and some noise.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      frame.indices[static_cast<std::size_t>(y * 320 + x)] =
          random() % 4 == 0 ? static_cast<std::uint8_t>(random()) : static_cast<std::uint8_t>((x / 3 + y / 5) * 7);
  // With 8 samples a side, 39 x 107 cells enlarge the picture both ways (312 x 856 samples) and 10
  // x 13 shrink it both ways (80 x 104). 24 x 64 cells do one of each: 192 samples over 200 rows,
  // 512 over 320 columns.
  for (const auto& [rows, columns] : {std::pair{39, 107}, std::pair{24, 64}, std::pair{10, 13}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows) + " cells");
    hosts::SymbolPicture picture(render::ColourDepth::TrueColour);
    hosts::PicturePlace place;
    place.rows = rows;
    place.columns = columns;
    picture.Render(frame, place);
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        std::array<hosts::Lab, 64> samples{};
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x) {
            const auto [top, bottom] = SampleRange(row * 8 + y, rows * 8, 200);
            const auto [left, right] = SampleRange(column * 8 + x, columns * 8, 320);
            double l = 0, a = 0, b = 0;
            for (int sy = top; sy < bottom; ++sy)
              for (int sx = left; sx < right; ++sx) {
                // The mean is taken in CIELAB, after converting each pixel; averaging the RGB
                // values first would give other colours and could favour another split.
                const hosts::Lab lab =
                    hosts::LabOf(frame.palette[frame.indices[static_cast<std::size_t>(sy * 320 + sx)]]);
                l += lab.l, a += lab.a, b += lab.b;
              }
            const double n = (bottom - top) * (right - left);
            samples[static_cast<std::size_t>(y * 8 + x)] = {static_cast<float>(l / n), static_cast<float>(a / n),
                                                            static_cast<float>(b / n)};
          }
        // Bit y * 8 + x of the coverage says to which of the two parts a sample belongs. The first
        // pass sums up each part, the second adds the squared distances to the part's mean. A part
        // without samples does no harm: its count of 0 is never divided by, because the second
        // pass meets just the parts that have some.
        auto error = [&](std::uint8_t shape) {
          const std::uint64_t coverage = hosts::SymbolPicture::Coverage(shape);
          double sum[2][3] = {}, count[2] = {};
          for (int i = 0; i < 64; ++i) {
            const int part = static_cast<int>((coverage >> i) & 1);
            sum[part][0] += samples[static_cast<std::size_t>(i)].l;
            sum[part][1] += samples[static_cast<std::size_t>(i)].a;
            sum[part][2] += samples[static_cast<std::size_t>(i)].b;
            ++count[part];
          }
          double total = 0;
          for (int i = 0; i < 64; ++i) {
            const int part = static_cast<int>((coverage >> i) & 1);
            const double dl = samples[static_cast<std::size_t>(i)].l - sum[part][0] / count[part];
            const double da = samples[static_cast<std::size_t>(i)].a - sum[part][1] / count[part];
            const double db = samples[static_cast<std::size_t>(i)].b - sum[part][2] / count[part];
            total += dl * dl + da * da + db * db;
          }
          return total;
        };
        double best = 1e30;
        for (std::uint8_t shape = 0; shape < 20; ++shape) best = std::min(best, error(shape));  // every split
        const std::uint8_t chosen = picture.Cells()[static_cast<std::size_t>(row * columns + column)].shape;
        // Errors are compared, not shapes, so of two equally good splits either will do. The slack
        // covers rounding between these doubles and the samples' floats.
        ASSERT_LE(error(chosen), best * 1.001 + 0.01)
            << "row " << row << " column " << column << " shape " << int{chosen};
      }
  }
}

}  // namespace

namespace {

// A terminal that does not read: a frame is handed over at once however
// large, the wire stays busy (the host then drops the retraces' frames)
// until the terminal has read it all, and nothing of it is lost.
TEST(FrameWire, AFrameNeverWaitsForTheTerminalAndArrivesWhole) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  struct termios modes {};
  tcgetattr(slave, &modes);
  // Raw mode switches off the terminal line's own processing of output, so what is read at the
  // master is byte for byte what was written to the slave.
  cfmakeraw(&modes);
  tcsetattr(slave, TCSANOW, &modes);
  hosts::FrameWire wire(slave);
  std::string frame;
  // The running number makes each piece different, so a lost, repeated or swapped part cannot go
  // unnoticed.
  for (int i = 0; frame.size() < 1'000'000; ++i) frame += "frame byte " + std::to_string(i) + ";";
  ASSERT_TRUE(wire.Idle());
  wire.Send(frame);  // returns although nobody reads
  EXPECT_FALSE(wire.Idle()) << "a megabyte does not fit into the terminal's buffer";
  std::string received;
  // The reader starts after the checks above, so until then the wire faces a terminal that takes
  // nothing. It has to run before Finish, as the rest of the frame can leave only while somebody
  // reads the master.
  std::thread terminal([&] {
    char buffer[65536];
    while (received.size() < frame.size()) {
      const ssize_t count = read(master, buffer, sizeof buffer);
      if (count <= 0) break;
      received.append(buffer, static_cast<std::size_t>(count));
    }
  });
  wire.Finish();
  // `received` belongs to the thread until it is joined.
  terminal.join();
  EXPECT_TRUE(wire.Idle());
  EXPECT_EQ(received.size(), frame.size());
  // Compared inside EXPECT_TRUE so that a failure does not print both megabytes.
  EXPECT_TRUE(received == frame);
  close(master);
  close(slave);
}

}  // namespace
