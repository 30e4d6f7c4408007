// The commands' registry, which each command file's static Command joins,
// and what a command reads of its invocation.
#include "command.h"

#include <algorithm>

namespace {

// The vector is built on the first call, so a static Command in another file can join it whatever
// order the files are initialised in; a plain global might not exist yet.
std::vector<const Command*>& Registry() {
  static std::vector<const Command*> commands;
  return commands;
}

}  // namespace

Command::Command(std::string commandName, std::string commandDescription, std::vector<Operand> commandOperands,
                 Run commandRun, std::vector<Switch> commandSwitches, std::string commandFooter)
    : name(std::move(commandName)),
      description(std::move(commandDescription)),
      operands(std::move(commandOperands)),
      run(std::move(commandRun)),
      switches(std::move(commandSwitches)),
      footer(std::move(commandFooter)) {
  // Only the address is kept, so a Command must live as long as the registry is read. A copy of
  // one does not join.
  Registry().push_back(this);
}

const std::vector<const Command*>& AllCommands() { return Registry(); }

std::string Invocation::Value(const std::string& optionName, const std::string& otherwise) const {
  const auto found = values.find(optionName);
  // An option given with an empty value yields that empty text, not `otherwise`.
  return found != values.end() ? found->second : otherwise;
}

bool Invocation::Has(const std::string& switchName) const {
  return std::find(switches.begin(), switches.end(), switchName) != switches.end();
}
