// issue-tool: makes the files of an issue from plain sources and back.
#include <algorithm>

#include "command.h"

namespace {

std::vector<const Command*>& Registry() {
  static std::vector<const Command*> commands;
  return commands;
}

}  // namespace

Command::Command(std::string commandName, std::string commandDescription, Adder adder)
    : name(std::move(commandName)), description(std::move(commandDescription)), add(std::move(adder)) {
  Registry().push_back(this);
}

const std::vector<const Command*>& AllCommands() { return Registry(); }

int main(int argc, char** argv) {
  CLI::App app{"Makes the files of a Quorvantine issue from plain sources, and back.", "issue-tool"};
  app.require_subcommand(1);
  int exitCode = 0;
  std::vector<const Command*> commands = AllCommands();
  std::sort(commands.begin(), commands.end(), [](const Command* a, const Command* b) { return a->name < b->name; });
  for (const Command* command : commands) command->add(*app.add_subcommand(command->name, command->description), exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "issue-tool: %s\n", e.what());
    return 2;
  }
  return exitCode;
}
