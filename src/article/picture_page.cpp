#include "article/picture_page.h"

#include "article/article_page.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/screen_kind_port.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"
#include "screen/cursor.h"
#include "screen/frame.h"
#include "state/key_codes.h"

std::array<std::uint8_t, kPictureBytes> PictureBuffer{};

namespace {

// CGA 640 x 200 two colours: even scan lines in the bank at B800h, odd ones
// in the bank at BA00h, 80 bytes each.
constexpr std::uint8_t kCgaMode = 0x06;
constexpr std::uint16_t kEvenBank = 0xB800;
constexpr std::uint16_t kOddBank = 0xBA00;

constexpr std::int16_t kScrollStep = 10;
constexpr std::int16_t kLastScroll = 250;  // lines 250..449; 450..499 never show

const std::uint8_t* PictureLine(int line) { return PictureBuffer.data() + line * kPictureLineBytes; }

// One key of the page: scrolls on "+" and "-"; true on Space, which leaves.
bool TakePageKey(std::int16_t& PictureScroll) {
  const std::uint8_t key = pc::ConsoleReadKey();
  if (key == ExtendedKey) {
    // An extended key is ignored whole: its scan code is not a key of the
    // page (Alt+D arrives as 0, 32 and would otherwise leave it).
    pc::ConsoleReadKey();
    return false;
  }
  if (key == PlusKey && PictureScroll < kLastScroll) {
    PictureScroll = static_cast<std::int16_t>(PictureScroll + kScrollStep);
    BlitPicture(PictureScroll);
  }
  if (key == MinusKey && PictureScroll >= kScrollStep) {
    PictureScroll = static_cast<std::int16_t>(PictureScroll - kScrollStep);
    BlitPicture(PictureScroll);
  }
  return key == SpaceKey;
}

}  // namespace

void LoadPicture(std::string_view fileName) {
  pc::DosFile file;
  pc::OpenExisting(file, fileName, kPictureLineBytes);
  pc::BlockRead(file, PictureBuffer.data(), kPictureLines);
  pc::CloseFile(file);
  // The outcome is not looked at; clearing it keeps a missing picture from
  // showing up as the error of whatever file operation comes next.
  pc::IoResult();
}

void PicturePage(std::int16_t TopLine) {
  // The result of the switch is not tested, and the page writes both banks
  // whatever adapter is fitted.
  const std::uint8_t textMode = pc::VideoMode();
  pc::SetVideoMode(kCgaMode);
  pc::PostScreenKind(pc::ScreenKind::PicturePage);
  std::int16_t PictureScroll = 0;
  BlitPicture(PictureScroll);
  while (!TakePageKey(PictureScroll)) {
  }
  // Back to the text mode of the pager, as a graphics library leaves its
  // mode; the switch clears the screen. Row 1 gets the title bar alone and
  // row 25 stays blank.
  pc::SetVideoMode(textMode);
  HideCursor();
  DrawTitleBarLeft();
  DrawArticlePage(TopLine);
}

void BlitPicture(std::int16_t PictureScroll) {
  for (int i = 1; i <= 100; ++i) {
    const auto offset = static_cast<std::uint16_t>(kPictureLineBytes * (i - 1));
    pc::CopyToVideo(kEvenBank, offset, PictureLine(2 * i - 2 + PictureScroll), kPictureLineBytes);
    pc::CopyToVideo(kOddBank, offset, PictureLine(2 * i - 1 + PictureScroll), kPictureLineBytes);
  }
}
