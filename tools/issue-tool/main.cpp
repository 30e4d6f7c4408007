// issue-tool: makes the files of an issue from plain sources and back. The
// only unit that knows the command line parser.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <deque>

#include "command.h"
#include "issue_facts/magazine_title.h"
#include "messages.h"

namespace {

// The parser's storage for one command's words.
struct Words {
  // A deque, because the parser keeps references to the elements while more are added;
  // emplace_back leaves them valid, where a vector could move them.
  std::deque<std::string> single;  // one per operand taking one word
  std::vector<std::string> many;   // the words of a OneOrMore operand
  // Not a vector<bool>, whose packed bits cannot be bound to a bool&.
  std::deque<bool> flags;          // one per switch
  std::deque<std::string> values;  // one per switch; used by those with a value
};

// Adds `command` to the parser as a subcommand whose callback runs it.
void AddCommand(CLI::App& app, const Command& command, Words& words, int& exitCode) {
  CLI::App* sub = app.add_subcommand(command.name, command.description);
  if (!command.footer.empty()) sub->footer(command.footer);
  for (const Operand& operand : command.operands) {
    CLI::Option* option = nullptr;
    if (operand.kind == Operand::Kind::OneOrMore)
      option = sub->add_option(operand.name, words.many, operand.help);
    else
      option = sub->add_option(operand.name, words.single.emplace_back(), operand.help);
    if (operand.kind != Operand::Kind::Optional) option->required();
    if (operand.existingFile) option->check(CLI::ExistingFile);
  }
  for (const Switch& flag : command.switches) {
    // Each switch takes a slot in both deques, used or not, so index i means the same switch in
    // `flags`, `values` and command.switches.
    words.flags.emplace_back();
    std::string& value = words.values.emplace_back();
    CLI::Option* option = flag.value.empty() ? sub->add_flag(flag.name, words.flags.back(), flag.help)
                                             : sub->add_option(flag.name, value, flag.help)->type_name(flag.value);
    if (!flag.excludes.empty()) option->excludes(flag.excludes);
    if (!flag.choices.empty()) option->check(CLI::IsMember(flag.choices));
  }
  // Runs inside app.parse, once the words are filled in. It captures references, so the command,
  // its words and exitCode must outlive the parse.
  sub->callback([sub, &command, &words, &exitCode] {
    Invocation invocation;
    std::size_t single = 0;
    // The same order as when the operands were added, so `single` finds each one's own word. An
    // optional operand left out still adds its empty string.
    for (const Operand& operand : command.operands) {
      if (operand.kind == Operand::Kind::OneOrMore)
        invocation.operands.insert(invocation.operands.end(), words.many.begin(), words.many.end());
      else
        invocation.operands.push_back(words.single[single++]);
    }
    for (std::size_t i = 0; i < command.switches.size(); ++i) {
      const Switch& flag = command.switches[i];
      if (flag.value.empty() && words.flags[i]) invocation.switches.push_back(flag.name);
      // Stored only when given, so that Invocation::Value can fall back on its default.
      if (!flag.value.empty() && sub->count(flag.name) > 0) invocation.values[flag.name] = words.values[i];
    }
    exitCode = command.run(invocation);
  });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Makes the files of a " + std::string(issue::kMagazineName) + " issue from plain sources, and back.",
               "issue-tool"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "issue-tool " READER_VERSION);
  int exitCode = 0;
  std::vector<const Command*> commands = AllCommands();
  std::sort(commands.begin(), commands.end(), [](const Command* a, const Command* b) { return a->name < b->name; });
  // A first word that names no command is the likeliest slip: say so, and
  // what the commands are, rather than the parser's "not expected".
  if (argc > 1 && argv[1][0] != '-' &&
      std::none_of(commands.begin(), commands.end(), [&](const Command* c) { return c->name == argv[1]; })) {
    std::string names;
    for (const Command* command : commands) names += (names.empty() ? "" : ", ") + command->name;
    PrintMessage(stderr, "issue-tool: unknown command '%s'; the commands are %s (issue-tool --help)", argv[1],
                 names.c_str());
    return 2;
  }
  std::deque<Words> words(commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) AddCommand(app, *commands[i], words[i], exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    PrintMessage(stderr, "issue-tool: %s\n", e.what());
    return 2;
  }
  return exitCode;
}
