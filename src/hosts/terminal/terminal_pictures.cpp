#include "hosts/terminal/terminal_pictures.h"

#include <chafa.h>

#include <algorithm>
#include <string_view>

namespace hosts {
namespace {

// A terminal cell is about twice as high as it is wide.
constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;

bool Has(const ChafaTermInfo* info, ChafaTermSeq seq) { return chafa_term_info_have_seq(info, seq) != FALSE; }

PictureChoice DetectProtocol(const ChafaTermInfo* info) {
  if (Has(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return PictureChoice::Kitty;
  if (Has(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return PictureChoice::Iterm;
  if (Has(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return PictureChoice::Sixel;
  return PictureChoice::Symbols;
}

// libchafa prints no colour at all for a canvas mode whose sequences the
// terminal's entry lacks, so the mode is the richest one that both the
// terminal's entry and the chosen colours have.
ChafaCanvasMode CanvasMode(const ChafaTermInfo* info, render::ColourDepth depth) {
  if (depth == render::ColourDepth::TrueColour && Has(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT))
    return CHAFA_CANVAS_MODE_TRUECOLOR;
  if (depth != render::ColourDepth::Ansi16 && Has(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256))
    return CHAFA_CANVAS_MODE_INDEXED_256;
  if (Has(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_16)) return CHAFA_CANVAS_MODE_INDEXED_16;
  if (Has(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_8)) return CHAFA_CANVAS_MODE_INDEXED_8;
  return CHAFA_CANVAS_MODE_FGBG;
}

ChafaPixelMode PixelMode(PictureChoice protocol) {
  switch (protocol) {
    case PictureChoice::Kitty:
      return CHAFA_PIXEL_MODE_KITTY;
    case PictureChoice::Sixel:
      return CHAFA_PIXEL_MODE_SIXELS;
    case PictureChoice::Iterm:
      return CHAFA_PIXEL_MODE_ITERM2;
    default:
      return CHAFA_PIXEL_MODE_SYMBOLS;
  }
}

void AppendMove(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

struct TerminalPictures::Chafa {
  ChafaTermInfo* info = nullptr;
  PictureChoice protocol = PictureChoice::Symbols;
  ChafaCanvasMode canvasMode = CHAFA_CANVAS_MODE_FGBG;
};

TerminalPictures::TerminalPictures(PictureChoice choice, render::ColourDepth depth, char** envp)
    : chafa_(std::make_unique<Chafa>()) {
  gchar** environment = envp != nullptr ? g_strdupv(envp) : g_get_environ();
  chafa_->info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
  g_strfreev(environment);
  // A protocol the user names is used even where the terminal's entry does
  // not list it: its sequences come from libchafa's general entry.
  if (choice != PictureChoice::Auto && choice != PictureChoice::Symbols) {
    ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
    chafa_term_info_supplement(chafa_->info, fallback);
    chafa_term_info_unref(fallback);
  }
  chafa_->protocol = choice == PictureChoice::Auto ? DetectProtocol(chafa_->info) : choice;
  chafa_->canvasMode = CanvasMode(chafa_->info, depth);
}

TerminalPictures::~TerminalPictures() { chafa_term_info_unref(chafa_->info); }

PictureChoice TerminalPictures::Protocol() const { return chafa_->protocol; }

std::string TerminalPictures::Render(const render::RgbaFrame& frame, TerminalSize size, int cellWidth, int cellHeight) {
  if (cellWidth <= 0 || cellHeight <= 0) {
    cellWidth = kDefaultCellWidth;
    cellHeight = kDefaultCellHeight;
  }
  // The largest canvas of the screen's 4:3 shape that the terminal holds.
  gint columns = size.columns;
  gint rows = size.rows;
  const auto fontRatio = static_cast<gfloat>(cellWidth) / static_cast<gfloat>(cellHeight);
  chafa_calc_canvas_geometry(4000, 3000, &columns, &rows, fontRatio, TRUE, FALSE);
  columns = std::clamp(columns, 1, std::max(size.columns, 1));
  rows = std::clamp(rows, 1, std::max(size.rows, 1));

  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, columns, rows);
  chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
  chafa_canvas_config_set_pixel_mode(config, PixelMode(chafa_->protocol));
  chafa_canvas_config_set_canvas_mode(config, chafa_->canvasMode);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_symbol_map_unref(symbols);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, frame.pixels.data(), frame.width, frame.height,
                               frame.width * 4);
  GString* printed = chafa_canvas_print(canvas, chafa_->info);
  chafa_canvas_unref(canvas);

  const int top = (size.rows - rows) / 2;
  const int left = (size.columns - columns) / 2;
  std::string out = Clear();
  const std::string_view text(printed->str, printed->len);
  if (chafa_->protocol == PictureChoice::Symbols) {
    // One row of symbols after the other, each placed by a cursor move: the
    // terminal does not turn a line feed into a new line while the host runs.
    std::size_t start = 0;
    for (int row = 0; row < rows && start <= text.size(); ++row) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      AppendMove(out, top + row, left);
      out += text.substr(start, end - start);
      start = end + 1;
    }
  } else {
    AppendMove(out, top, left);
    out += text;
  }
  out += "\x1b[0m";
  g_string_free(printed, TRUE);
  return out;
}

std::string TerminalPictures::Clear() const {
  // Kitty keeps its images apart from the text: they go by a command of
  // their own. Sixel and iTerm2 pictures are cells and go with the text.
  return chafa_->protocol == PictureChoice::Kitty ? "\x1b_Ga=d\x1b\\" : "";
}

}  // namespace hosts
