/*
 * Drives the program from a key script on a clock that moves only when WaitUntil raises it. Waits
 * and the program's end first close the open DAC batch.
 */
#include "hosts/headless/headless_host.h"

#include <cstdio>

#include "hosts/headless/snapshot.h"
#include "platform/keyboard_bios.h"
#include "platform/printer.h"
#include "shown_text/shown_text.h"

namespace hosts {

HeadlessHost::HeadlessHost(KeyScript script, std::optional<std::string> snapDirectory)
    : script_(std::move(script)), snapDirectory_(std::move(snapDirectory)) {}

void HeadlessHost::WaitForKey() {
  frameLog_.EndDacBatch(now_);
  pc::TakePrintedLines();  // a printout has ended: a printer command's job is complete
  // Snapshot steps are used up on the way to the next key, so one wait may write several.
  while (next_ < script_.steps.size()) {
    const ScriptStep& step = script_.steps[next_++];
    if (const auto* snapshot = std::get_if<SnapshotStep>(&step)) {
      Snapshot(snapshot->name);
      continue;
    }
    pc::PushKey(std::get<pc::KeyStroke>(step));
    return;
  }
  // No key can come any more, so the run is ended instead of waiting for ever.
  Snapshot("end");
  std::fputs("key script exhausted\n", stderr);
  pc::EndRun(3);
}

void HeadlessHost::WaitUntil(double seconds) {
  // The batch is logged before the clock moves, under the time its entries were written.
  frameLog_.EndDacBatch(now_);
  if (seconds > now_) now_ = seconds;
}

void HeadlessHost::ProgramEnded() {
  frameLog_.EndDacBatch(now_);
  Snapshot("exit");
}

void HeadlessHost::Snapshot(const std::string& name) {
  if (!snapDirectory_) return;
  std::optional<SnapshotPicture> picture;
  if (pngPhosphor_) picture = SnapshotPicture{*pngPhosphor_, render::DisplayFrameAt(now_)};
  if (WriteSnapshot(*snapDirectory_, name, bells_, picture)) return;
  // The run goes on; the flag later turns the exit code into 2.
  snapshotFailed_ = true;
  shown_text::PrintLine(stderr, "cannot write snapshot " + name + " in " + *snapDirectory_);
}

}  // namespace hosts
