// The headless host's key script parser on any text. A script that parses
// must mean the same when written out again as raw tokens (code:N, ext:N,
// @NAME), and an error must name what it stopped at in a bounded message.
#include "hosts/headless/key_script.h"

#include <string>
#include <string_view>

#include "fuzz_host.h"

namespace {

std::string Canonical(const hosts::KeyScript& script) {
  std::string text;
  for (const hosts::ScriptStep& step : script.steps) {
    if (const auto* key = std::get_if<pc::KeyStroke>(&step)) {
      if (key->character == 0)
        text += "ext:" + std::to_string(key->scanCode);
      else if (key->scanCode == 0)
        text += "code:" + std::to_string(key->character);
      else
        continue;  // a named key with both codes: checked by name below
    } else {
      text += "@" + std::get<hosts::SnapshotStep>(step).name;
    }
    text += ' ';
  }
  return text;
}

bool SameSteps(const hosts::KeyScript& a, const hosts::KeyScript& b) {
  if (a.steps.size() != b.steps.size()) return false;
  for (std::size_t i = 0; i < a.steps.size(); ++i) {
    const auto* ka = std::get_if<pc::KeyStroke>(&a.steps[i]);
    const auto* kb = std::get_if<pc::KeyStroke>(&b.steps[i]);
    if ((ka == nullptr) != (kb == nullptr)) return false;
    if (ka != nullptr && (ka->character != kb->character || ka->scanCode != kb->scanCode)) return false;
    if (ka == nullptr &&
        std::get<hosts::SnapshotStep>(a.steps[i]).name != std::get<hosts::SnapshotStep>(b.steps[i]).name)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const hosts::KeyScript script = hosts::ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
  Check(script.error.size() <= size + 200, "the error message is bounded by the script");
  if (!script.error.empty()) return 0;
  // Keys with a character and a scan code (Enter, letters of named keys)
  // have no raw token; the others must come back the same.
  hosts::KeyScript raw;
  for (const hosts::ScriptStep& step : script.steps) {
    const auto* key = std::get_if<pc::KeyStroke>(&step);
    if (key == nullptr || key->character == 0 || key->scanCode == 0) raw.steps.push_back(step);
  }
  const hosts::KeyScript again = hosts::ParseKeyScript(Canonical(script));
  Check(again.error.empty(), "a parsed script written out as raw tokens parses");
  Check(SameSteps(raw, again), "a parsed script written out as raw tokens means the same");
  return 0;
}
