// The web page's reader: the program on the issue the page put in /issue,
// with the issue's own menu file when it holds one, the printer a file the
// page offers as a download.
#include <unistd.h>

#include "hosts/common/program_run.h"
#include "hosts/web/web_host.h"

int main(int argc, char** argv) {
  hosts::HostOptions options;
  options.host = "web";
  options.printerPath = "/printer/LPT1.PRN";
  for (int i = 1; i < argc; ++i) options.programArguments.emplace_back(argv[i]);
  if (chdir("/issue") != 0) return 2;
  std::vector<std::string> problems;
  if (!hosts::LoadIssueFolderMenu(options, problems)) {
    hosts::WebHost::ShowProblems(problems);
    return 2;
  }
  hosts::WebHost::ShowTitle(hosts::IssueTitle(options));
  hosts::WebHost host;
  const int exitCode = hosts::RunProgram(host, options, nullptr);
  hosts::WebHost::RunEnded(exitCode);
  return exitCode;
}
