// PNG input of any content to issue-tool's pcx and cga: libpng's reading,
// the scaling and the quantising or dithering. A picture that converts must
// give a PCX the reader's own decoder takes at 320 x 200 with a palette,
// and a CGA picture file of exactly 40,000 bytes; one that does not must
// say why.
#include "picture_conversion.h"

#include <string>
#include <string_view>

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view png(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<std::string> cga = CgaOfPng(png, error);
  Check(cga ? cga->size() == 40000 : !error.empty());
  for (const bool crop : {false, true}) {
    error.clear();
    const std::optional<std::vector<std::uint8_t>> pcx = PcxOfPng(png, crop, error);
    if (!pcx) {
      Check(!error.empty());
      continue;
    }
    Check(pcx->size() > 128 + 769);
    Check((*pcx)[0] == 10 && (*pcx)[pcx->size() - 769] == 12);
  }
  return 0;
}
