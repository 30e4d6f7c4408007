#include "hosts/terminal/terminal_input.h"

#include <curses.h>
#include <term.h>

#include <array>

#include "code_page/cwi2.h"
#include "hosts/terminal/terminfo_string.h"

namespace hosts {
namespace {

constexpr char kEsc = '\x1b';
// Longer than any reply a terminal gives to our questions: a string that
// has not ended by then is dropped whole.
constexpr std::size_t kLongestReply = 4096;

struct TerminfoKey {
  const char* capability;
  int key;
};

// The terminfo capabilities of the keys the PC has.
constexpr TerminfoKey kTerminfoKeys[] = {
    {"kcuu1", KEY_UP},    {"kcud1", KEY_DOWN}, {"kcub1", KEY_LEFT}, {"kcuf1", KEY_RIGHT}, {"khome", KEY_HOME},
    {"kend", KEY_END},    {"kpp", KEY_PPAGE},  {"knp", KEY_NPAGE},  {"kich1", KEY_IC},    {"kdch1", KEY_DC},
    {"ka1", KEY_A1},      {"kc1", KEY_C1},     {"ka3", KEY_A3},     {"kc3", KEY_C3},      {"kfnd", KEY_FIND},
    {"kslt", KEY_SELECT}, {"kent", KEY_ENTER}, {"kcbt", KEY_BTAB},  {"kf1", KEY_F(1)},    {"kf2", KEY_F(2)},
    {"kf3", KEY_F(3)},    {"kf4", KEY_F(4)},   {"kf5", KEY_F(5)},   {"kf6", KEY_F(6)},    {"kf7", KEY_F(7)},
    {"kf8", KEY_F(8)},    {"kf9", KEY_F(9)},   {"kf10", KEY_F(10)}, {"kf11", KEY_F(11)},  {"kf12", KEY_F(12)},
};

// CSI n ~ of the VT220 and xterm: the editing keypad and F1-F12.
struct TildeKey {
  int number;
  int key;
};
constexpr TildeKey kTildeKeys[] = {
    {1, KEY_HOME},  {2, KEY_IC},    {3, KEY_DC},    {4, KEY_END},    {5, KEY_PPAGE},  {6, KEY_NPAGE},  {7, KEY_HOME},
    {8, KEY_END},   {11, KEY_F(1)}, {12, KEY_F(2)}, {13, KEY_F(3)},  {14, KEY_F(4)},  {15, KEY_F(5)},  {17, KEY_F(6)},
    {18, KEY_F(7)}, {19, KEY_F(8)}, {20, KEY_F(9)}, {21, KEY_F(10)}, {23, KEY_F(11)}, {24, KEY_F(12)},
};

bool ParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool IntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }
bool FinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

// How many bytes the UTF-8 character starting with `lead` has; 0: not a lead byte.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

TerminalInput Reply(bool deviceAttributes = false) {
  TerminalInput input;
  input.kind = TerminalInput::Kind::Reply;
  input.deviceAttributes = deviceAttributes;
  return input;
}

TerminalInput Key(int key) {
  TerminalInput input;
  input.kind = TerminalInput::Kind::Key;
  input.key = key;
  return input;
}

TerminalInput Character(char32_t character) {
  TerminalInput input;
  input.character = character;
  return input;
}

// The 7-bit form of an 8-bit control that starts a sequence, or 0.
char SevenBitForm(unsigned char byte) {
  switch (byte) {
    case 0x9B:
      return '[';
    case 0x8F:
      return 'O';
    case 0x90:
      return 'P';
    case 0x9D:
      return ']';
    case 0x9F:
      return '_';
    case 0x9E:
      return '^';
    case 0x98:
      return 'X';
    default:
      return 0;
  }
}

}  // namespace

std::vector<KeySequence> TerminfoKeySequences() {
  std::vector<KeySequence> keys;
  for (const TerminfoKey& key : kTerminfoKeys) {
    const std::string bytes = TerminfoString(key.capability);
    if (bytes.size() > 1 && bytes[0] == kEsc) keys.push_back({bytes, key.key});
  }
  return keys;
}

int CommonKeyOfSequence(std::string_view parameters, char final, bool ss3) {
  // A lone "1" is the default of xterm's PC-style function keys (CSI 1 P).
  if (final != '~' && (parameters.empty() || parameters == "1")) {
    switch (final) {
      case 'A':
        return KEY_UP;
      case 'B':
        return KEY_DOWN;
      case 'C':
        return KEY_RIGHT;
      case 'D':
        return KEY_LEFT;
      case 'H':
        return KEY_HOME;
      case 'F':
        return KEY_END;
      case 'P':
        return KEY_F(1);
      case 'Q':
        return KEY_F(2);
      case 'R':
        return KEY_F(3);
      case 'S':
        return KEY_F(4);
      case 'M':
        return ss3 ? KEY_ENTER : 0;
      case 'Z':
        return ss3 ? 0 : KEY_BTAB;
      default:
        return 0;
    }
  }
  if (ss3 || final != '~') return 0;
  int number = 0;
  for (const char c : parameters) {
    if (c < '0' || c > '9' || number > 100) return 0;
    number = number * 10 + (c - '0');
  }
  for (const TildeKey& key : kTildeKeys)
    if (key.number == number) return key.key;
  return 0;
}

TerminalInputDecoder::TerminalInputDecoder(std::vector<KeySequence> keys, const TerminalCharset& charset)
    : keys_(std::move(keys)), charset_(charset) {}

void TerminalInputDecoder::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // An 8-bit set has the C1 controls at 80h-9Fh: those that start a
    // sequence as their 7-bit forms, the others dropped.
    if (!charset_.Utf8() && byte >= 0x80 && byte <= 0x9F) {
      if (const char form = SevenBitForm(byte)) {
        bytes_ += kEsc;
        bytes_ += form;
      } else if (byte == 0x9C) {
        bytes_ += "\x1b\\";
      }
      continue;
    }
    bytes_ += c;
  }
}

int TerminalInputDecoder::WaitMs() const {
  if (bytes_.empty()) return 0;
  if (bytes_[0] != kEsc || bytes_.size() == 1) return kEscapeDelayMs;
  std::size_t length = 0;
  const Scan scan = ScanSequence(length);
  if (scan == Scan::Unfinished && (bytes_[1] == '[' || bytes_[1] == 'P' || bytes_[1] == ']' || bytes_[1] == '_' ||
                                   bytes_[1] == '^' || bytes_[1] == 'X'))
    return kReplyDelayMs;
  return kEscapeDelayMs;
}

// The control sequence or string at the start of the bytes (which start
// with ESC and one more byte).
TerminalInputDecoder::Scan TerminalInputDecoder::ScanSequence(std::size_t& length) const {
  const char kind = bytes_[1];
  if (kind == '[') {
    std::size_t at = 2;
    while (at < bytes_.size() && ParameterByte(bytes_[at])) ++at;
    while (at < bytes_.size() && IntermediateByte(bytes_[at])) ++at;
    if (at == bytes_.size()) return at > kLongestReply ? Scan::None : Scan::Unfinished;
    length = at + 1;
    return FinalByte(bytes_[at]) ? Scan::Complete : Scan::None;
  }
  if (kind == 'O') {
    if (bytes_.size() < 3) return Scan::Unfinished;
    length = 3;
    return Scan::Complete;
  }
  if (kind == 'P' || kind == ']' || kind == '_' || kind == '^' || kind == 'X') {
    // A string: to the string terminator (ESC \), or BEL for OSC.
    for (std::size_t at = 2; at < bytes_.size(); ++at) {
      if (bytes_[at] == '\a') {
        length = at + 1;
        return Scan::Complete;
      }
      if (bytes_[at] == kEsc && at + 1 < bytes_.size()) {
        length = at + (bytes_[at + 1] == '\\' ? 2 : 0);
        return length > 0 ? Scan::Complete : Scan::None;
      }
    }
    return bytes_.size() > kLongestReply ? Scan::None : Scan::Unfinished;
  }
  return Scan::None;
}

std::optional<TerminalInput> TerminalInputDecoder::TakeEscape(bool timedOut) {
  // The terminal's own key sequences first: some are no well-formed control
  // sequence (the Linux console's F1 is ESC [ [ A).
  const KeySequence* longest = nullptr;
  bool longerPossible = false;
  for (const KeySequence& key : keys_) {
    if (bytes_.compare(0, key.bytes.size(), key.bytes) == 0) {
      if (longest == nullptr || key.bytes.size() > longest->bytes.size()) longest = &key;
    } else if (key.bytes.size() > bytes_.size() && key.bytes.compare(0, bytes_.size(), bytes_) == 0) {
      longerPossible = true;
    }
  }
  if (longerPossible && !timedOut) return std::nullopt;
  if (longest != nullptr) {
    const int key = longest->key;
    Drop(longest->bytes.size());
    return Key(key);
  }
  if (bytes_.size() == 1) {
    if (!timedOut) return std::nullopt;
    Drop(1);
    return Character(U'\x1b');
  }
  std::size_t length = 0;
  switch (ScanSequence(length)) {
    case Scan::Unfinished:
      if (!timedOut) return std::nullopt;
      bytes_.clear();  // what never ended is no key
      return Reply();
    case Scan::Complete: {
      const std::string sequence = bytes_.substr(0, length);
      Drop(length);
      const bool csi = sequence[1] == '[';
      if (csi || sequence[1] == 'O') {
        const char final = sequence.back();
        const std::string_view parameters = std::string_view(sequence).substr(2, sequence.size() - 3);
        if (const int key = CommonKeyOfSequence(parameters, final, !csi)) return Key(key);
        return Reply(csi && final == 'c' && !parameters.empty() && parameters[0] == '?');
      }
      return Reply();
    }
    case Scan::None:
      break;
  }
  // ESC and a character (Alt with a key): the Esc key, then the character.
  Drop(1);
  return Character(U'\x1b');
}

std::optional<TerminalInput> TerminalInputDecoder::TakeCharacter(bool timedOut) {
  const auto lead = static_cast<unsigned char>(bytes_[0]);
  if (lead < 0x80) {
    Drop(1);
    return Character(lead);
  }
  if (!charset_.Utf8()) {
    Drop(1);
    const std::optional<char32_t> character = charset_.CharacterOfByte(lead);
    if (!character) return Reply();  // no character of the set: dropped
    return Character(*character);
  }
  const std::size_t length = Utf8Length(lead);
  if (length == 0) {
    Drop(1);
    return Reply();
  }
  if (bytes_.size() < length) {
    if (!timedOut) return std::nullopt;
    bytes_.clear();
    return Reply();
  }
  std::size_t position = 0;
  const char32_t character = cwi2::NextUtf8(std::string_view(bytes_).substr(0, length), position);
  Drop(length);
  // The C1 controls, as UTF-8, are no more typed than as bytes.
  if (character == 0xFFFD || (character >= 0x80 && character < 0xA0)) return Reply();
  return Character(character);
}

std::optional<TerminalInput> TerminalInputDecoder::Next(bool timedOut) {
  if (bytes_.empty()) return std::nullopt;
  if (bytes_[0] == kEsc) return TakeEscape(timedOut);
  return TakeCharacter(timedOut);
}

}  // namespace hosts
