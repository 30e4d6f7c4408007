// The whole program run in this process under the headless host, as the
// reader binary runs it, for tests that run it very often or reach into it
// while it runs. The illustrated article's row, which the menus do
// not have, is put into "Egyéb" once the program has built its table.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/video_bios.h"

namespace testing_support {

// From the main menu, Up three times reaches "Egyéb" in either build, and Up
// twice from its first row the illustrated row.
inline constexpr const char* kOpenTheIllustratedRow = "Up Up Up Enter Up Up Enter";

class ProgramHost : public pc::Host {
 public:
  ProgramHost(hosts::KeyScript script, std::optional<std::string> snapDirectory);

  void WaitForKey() override;
  double ClockSeconds() override { return headless_.ClockSeconds(); }
  void WaitUntil(double seconds) override { headless_.WaitUntil(seconds); }
  void Bell() override { headless_.Bell(); }
  void Retrace() override { headless_.Retrace(); }

  // Runs before every key the program waits for.
  std::function<void()> beforeEveryKey;

 private:
  friend int RunProgramOnce(ProgramHost&, const std::vector<std::string>&, pc::Adapter, const std::string&);
  hosts::HeadlessHost headless_;
  bool rowAdded_ = false;
};

// A fresh machine and the program's tables as at its start, then the
// program with `arguments` in the current folder; its exit code (3: the key
// script ran out). The heap and files are left as the program left them, for
// the caller to look at. An empty `printerPath` keeps LPT1.PRN.
int RunProgramOnce(ProgramHost& host, const std::vector<std::string>& arguments,
                   pc::Adapter adapter = pc::Adapter::Colour, const std::string& printerPath = "");

// The heap holds BlankLine (once start-up has made it) and the lines of the
// open article, and nothing else.
bool HeapHoldsOnlyTheOpenArticle();

}  // namespace testing_support
