/*
 * Settles how pictures reach the terminal and turns each frame into the bytes for it. A named
 * protocol wins, then the terminal's own report, then the environment; the result is fixed when
 * TerminalPictures is built. Render places the frame and hands it to that protocol's encoder. The
 * sixel and symbol encoders are made on first use and kept between frames, while for kitty only
 * the number of the image on screen is carried over, which Clear resets.
 */
#include "hosts/terminal/terminal_pictures.h"

#include <string_view>

#include "hosts/terminal/terminal_pictures_place.h"
#include "hosts/terminal/terminal_pictures_png.h"
#include "hosts/terminal/terminal_pictures_sixel.h"
#include "hosts/terminal/terminal_pictures_symbols.h"

extern char** environ;

namespace hosts {
namespace {

// The view returned points into the environment block, so it holds only while that stays
// unchanged. Unset and set to nothing both come back empty.
std::string_view Variable(char** envp, std::string_view name) {
  for (char** entry = envp; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // The '=' must follow at once, so that TERM does not match TERM_PROGRAM=...; the size check
    // keeps that index inside the text.
    if (text.size() > name.size() && text.substr(0, name.size()) == name && text[name.size()] == '=')
      return text.substr(name.size() + 1);
  }
  return {};
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

}  // namespace

bool InsideMultiplexer(char** envp, bool* tmux) {
  if (envp == nullptr) envp = environ;
  const std::string_view term = Variable(envp, "TERM");
  // TMUX counts by itself, since TERM inside tmux is often screen-256color, which alone would look
  // like screen.
  const bool isTmux = !Variable(envp, "TMUX").empty() || StartsWith(term, "tmux");
  if (tmux != nullptr) *tmux = isTmux;
  return isTmux || !Variable(envp, "STY").empty() || StartsWith(term, "screen");
}

PictureChoice GuessProtocolFromEnvironment(char** envp) {
  if (envp == nullptr) envp = environ;
  const std::string_view term = Variable(envp, "TERM");
  // A multiplexer passes no pictures on, whatever terminal it runs in.
  if (InsideMultiplexer(envp)) return PictureChoice::Symbols;
  const std::string_view program = Variable(envp, "TERM_PROGRAM");
  if (term == "xterm-kitty" || term == "xterm-ghostty" || !Variable(envp, "KITTY_WINDOW_ID").empty())
    return PictureChoice::Kitty;
  if (program == "iTerm.app" || program == "WezTerm") return PictureChoice::Iterm;
  if (StartsWith(term, "foot") || StartsWith(term, "mlterm") || StartsWith(term, "contour"))
    return PictureChoice::Sixel;
  return PictureChoice::Symbols;
}

PictureChoice ChooseProtocol(PictureChoice choice, const TerminalReport& report, char** envp) {
  if (choice != PictureChoice::Auto) return choice;
  if (!report.answered) return GuessProtocolFromEnvironment(envp);
  if (report.kitty) return PictureChoice::Kitty;
  // iTerm2 answers neither query for its own protocol; its name says it.
  const PictureChoice guess = GuessProtocolFromEnvironment(envp);
  // This comes before the sixel answer: a terminal named WezTerm that also reports sixel gets the
  // iTerm2 protocol.
  if (guess == PictureChoice::Iterm) return guess;
  return report.sixel ? PictureChoice::Sixel : PictureChoice::Symbols;
}

// Auto is resolved here, so protocol_ never holds it and Render's default case means symbols.
TerminalPictures::TerminalPictures(PictureChoice choice, render::ColourDepth depth, char** envp)
    : protocol_(choice == PictureChoice::Auto ? GuessProtocolFromEnvironment(envp) : choice), depth_(depth) {}

// Defined here because the header only declares the two picture classes, and unique_ptr needs them
// complete to delete them.
TerminalPictures::~TerminalPictures() = default;

PictureChoice TerminalPictures::Protocol() const { return protocol_; }

void TerminalPictures::SetCellSize(int width, int height) {
  // A cell of a few pixels or of more than a screen is no answer.
  const bool plausible = width >= 2 && height >= 2 && width <= 1000 && height <= 1000;
  cellWidth_ = plausible ? width : 0;
  cellHeight_ = plausible ? height : 0;
}

std::string TerminalPictures::Render(const render::IndexedFrame& frame, TerminalSize size) {
  // Both sides are replaced together, so width and height never come from different sources; they
  // may still be 0, for not known.
  if (size.cellWidth <= 0 || size.cellHeight <= 0) {
    size.cellWidth = cellWidth_;
    size.cellHeight = cellHeight_;
  }
  const PicturePlace place = PlacePicture(protocol_, size);
  switch (protocol_) {
    case PictureChoice::Kitty: {
      // Two images in turn: the new one is up before the last goes.
      const int id = kittyId_ == 1 ? 2 : 1;
      // From 0 the numbers run 1, 2, 1, and so on; the last argument is the image to remove, 0 on
      // the first frame.
      std::string out = KittyImage(EncodePng(frame), place, id, kittyId_);
      kittyId_ = id;
      return passthrough_ ? TmuxPassthrough(out) : out;
    }
    case PictureChoice::Iterm:
      return ItermImage(EncodePng(frame), place) + "\x1b[0m";
    case PictureChoice::Sixel: {
      if (!sixel_) sixel_ = std::make_unique<SixelPicture>();
      // Cursor positions count from 1 and the place from 0: top 2, left 5 gives row 3, column 6.
      return "\x1b[" + std::to_string(place.top + 1) + ";" + std::to_string(place.left + 1) + "H" +
             sixel_->Render(frame, place);
    }
    default:
      if (!symbols_) symbols_ = std::make_unique<SymbolPicture>(depth_, blocks_);
      {
        std::string out = symbols_->Render(frame, place);
        // An empty result stays empty, so a frame that changes no cell sends nothing.
        if (!out.empty()) out += "\x1b[0m";
        return out;
      }
  }
}

bool TerminalPictures::Settle() { return protocol_ == PictureChoice::Symbols && symbols_ && symbols_->Settle(); }

std::string TerminalPictures::Clear() {
  if (symbols_) symbols_->Forget();
  // Kitty keeps its images apart from the text: they go by a command of
  // their own. Sixel and iTerm2 pictures are cells and go with the text.
  if (protocol_ != PictureChoice::Kitty) return "";
  kittyId_ = 0;
  return passthrough_ ? TmuxPassthrough(KittyClear()) : KittyClear();
}

}  // namespace hosts
