// Prints what the terminal host sends for one mode 13h picture in block
// symbols, for bench/picture_quality.py: first a line "COLUMNS ROWS TOP LEFT", then
// the bytes. The picture comes as a mode 13h snapshot (64,000 frame bytes,
// then the 768 DAC bytes).
//   picture_cells SNAPSHOT ROWS COLUMNS 16|256|truecolor
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "hosts/terminal/terminal_pictures.h"
#include "hosts/terminal/terminal_pictures_place.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: picture_cells SNAPSHOT ROWS COLUMNS 16|256|truecolor\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() != 64000 + 768) {
    std::fprintf(stderr, "picture_cells: %s is not a mode 13h snapshot\n", argv[1]);
    return 2;
  }
  const std::string_view depthName = argv[4];
  const render::ColourDepth depth = depthName == "16"    ? render::ColourDepth::Ansi16
                                    : depthName == "256" ? render::ColourDepth::Xterm256
                                                         : render::ColourDepth::TrueColour;
  const hosts::TerminalSize size{std::stoi(argv[2]), std::stoi(argv[3]), hosts::kDefaultCellWidth,
                                 hosts::kDefaultCellHeight};
  render::IndexedFrame frame;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  render::Mode13Indexed(data, data + 64000, frame);
  hosts::TerminalPictures pictures(hosts::PictureChoice::Symbols, depth);
  const hosts::PicturePlace place = hosts::PlacePicture(hosts::PictureChoice::Symbols, size);
  std::cout << place.columns << " " << place.rows << " " << place.top << " " << place.left << "\n"
            << pictures.Render(frame, size);
  return 0;
}
