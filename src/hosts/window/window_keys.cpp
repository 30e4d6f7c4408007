/*
 * Turns SDL key presses, wheel notches and typed text into BIOS key strokes, and picks out the
 * keys the host keeps for itself. Presses go through two tables from SDL codes to names, and the
 * shared BIOS table gives each name its stroke. HostKeyOf has to be asked before KeyFromWindow,
 * which would hand Alt+Enter on as a plain Enter. Characters come separately through KeysOfText,
 * so KeyFromWindow returns nothing for a letter without Ctrl.
 */
#include "hosts/window/window_keys.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "code_page/cwi2.h"
#include "hosts/common/bios_keys.h"

namespace hosts {
namespace {

struct SdlKey {
  SDL_Keycode key;
  std::string_view name;  // in the shared table of BIOS keys
};

// The keypad's keys stand for the cursor block when Num Lock is off.
constexpr std::array<SdlKey, 25> kSdlKeys = {{
    {SDLK_UP, "Up"},        {SDLK_DOWN, "Down"},
    {SDLK_LEFT, "Left"},    {SDLK_RIGHT, "Right"},
    {SDLK_HOME, "Home"},    {SDLK_END, "End"},
    {SDLK_PAGEUP, "PgUp"},  {SDLK_PAGEDOWN, "PgDn"},
    {SDLK_INSERT, "Ins"},   {SDLK_DELETE, "Del"},
    {SDLK_RETURN, "Enter"}, {SDLK_KP_ENTER, "Enter"},
    {SDLK_ESCAPE, "Esc"},   {SDLK_BACKSPACE, "Backspace"},
    {SDLK_TAB, "Tab"},      {SDLK_F1, "F1"},
    {SDLK_F2, "F2"},        {SDLK_F3, "F3"},
    {SDLK_F4, "F4"},        {SDLK_F5, "F5"},
    {SDLK_F6, "F6"},        {SDLK_F7, "F7"},
    {SDLK_F8, "F8"},        {SDLK_F9, "F9"},
    {SDLK_F10, "F10"},
}};

// Searched only with Num Lock off. The 5 is listed with an empty name, so that it is found here
// and gives no stroke.
constexpr std::array<SdlKey, 11> kKeypadKeys = {{
    {SDLK_KP_8, "Up"},
    {SDLK_KP_2, "Down"},
    {SDLK_KP_4, "Left"},
    {SDLK_KP_6, "Right"},
    {SDLK_KP_7, "Home"},
    {SDLK_KP_1, "End"},
    {SDLK_KP_9, "PgUp"},
    {SDLK_KP_3, "PgDn"},
    {SDLK_KP_0, "Ins"},
    {SDLK_KP_PERIOD, "Del"},
    {SDLK_KP_5, ""},
}};

std::optional<pc::KeyStroke> Named(std::string_view name) { return KeyByName(name); }

}  // namespace

HostKey HostKeyOf(SDL_Keycode key, std::uint16_t modifiers) {
  if (key == SDLK_F11) return HostKey::CopyText;
  if (key == SDLK_F12) return (modifiers & KMOD_SHIFT) != 0 ? HostKey::ScreenshotAsShown : HostKey::Screenshot;
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0) return HostKey::ToggleFullscreen;
  return HostKey::None;
}

std::optional<pc::KeyStroke> KeyFromWindow(SDL_Keycode key, std::uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  // Has to come before the search of kSdlKeys, where Tab matches whatever the modifiers are.
  if (key == SDLK_TAB && shift) return Named("ShiftTab");
  if (key == SDLK_PAUSE) return ctrl ? Named("CtrlBreak") : std::nullopt;
  // Ctrl with a letter types its control code, as the BIOS gives it.
  if (ctrl && key >= SDLK_a && key <= SDLK_z) return KeyOfCharacter(static_cast<std::uint8_t>(key - SDLK_a + 1));
  // With Num Lock on, the keypad's digits match neither table and give nothing here; their
  // characters arrive as text. The keypad's Enter is in kSdlKeys and so works in both states.
  if ((modifiers & KMOD_NUM) == 0)
    for (const SdlKey& keypad : kKeypadKeys)
      if (keypad.key == key) return keypad.name.empty() ? std::nullopt : Named(keypad.name);
  for (const SdlKey& known : kSdlKeys)
    if (known.key == key) return Named(known.name);
  return std::nullopt;
}

// Zero notches pick Down but give an empty list, as the loop does not run; -3 gives three Downs,
// or three Ups when flipped.
std::vector<pc::KeyStroke> KeysOfWheel(int notches, bool flipped) {
  if (flipped) notches = -notches;
  const std::optional<pc::KeyStroke> key = Named(notches > 0 ? "Up" : "Down");
  std::vector<pc::KeyStroke> keys;
  // A flick of a free-spinning wheel gives many notches at once: a page at most.
  for (int notch = 0; key && notch < std::min(std::abs(notches), 23); ++notch) keys.push_back(*key);
  return keys;
}

std::vector<pc::KeyStroke> KeysOfText(std::string_view utf8) {
  std::vector<pc::KeyStroke> keys;
  std::size_t position = 0;
  // The loop ends only because NextUtf8 moves `position` on, also for the characters skipped
  // below.
  while (position < utf8.size()) {
    const char32_t character = cwi2::NextUtf8(utf8, position);
    if (character < 32 || character == 127) continue;  // control keys come as key presses
    if (const std::optional<pc::KeyStroke> key = KeyOfTypedCharacter(character)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace hosts
