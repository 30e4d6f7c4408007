// The picture page's LoadPicture on a file of any length: the buffer takes
// the file's first 40,000 bytes and keeps what lay past a short file.
#include <cstring>
#include <vector>

#include "article/picture_page.h"
#include "fuzz_folder.h"
#include "fuzz_host.h"
#include "platform/dos_file.h"
#include "platform/machine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pc::ResetMachine(pc::Adapter::Colour);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteFuzzFile("DAT/FUZZ.DA2", data, size);
  // What the buffer held before: a pattern that changes with the input.
  static const std::vector<std::uint8_t> pattern = [] {
    std::vector<std::uint8_t> bytes(kPictureBytes + 256);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
  }();
  const std::uint8_t* before = pattern.data() + static_cast<std::uint8_t>(size * 37 + 11);
  std::memcpy(PictureBuffer.data(), before, kPictureBytes);
  LoadPicture("DAT\\FUZZ.DA2");
  const std::size_t read = std::min<std::size_t>(size, kPictureBytes);
  Check(read == 0 || std::memcmp(PictureBuffer.data(), data, read) == 0, "the file's first bytes are read");
  Check(std::memcmp(PictureBuffer.data() + read, before + read, kPictureBytes - read) == 0,
        "a short file leaves the rest as it was");
  Check(pc::IoResult() == pc::kNoError, "a short picture does not show up as a later file error");
  return 0;
}
