// The commands of issue-tool. Each command file registers itself with one
// static Command object, so adding a command touches no other file:
//
//   static const Command pack{"pack", "UTF-8 text to an article file", {{"input", "..."}, {"output", "..."}}, Pack};
//
// A command declares its operands and switches as plain data; main.cpp alone
// turns them into the command line parser.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// A word of the command line after the command's name.
struct Operand {
  enum class Kind { Required, Optional, OneOrMore };
  std::string name;
  std::string help;
  Kind kind = Kind::Required;
  bool existingFile = false;  // it must name a file that exists
};

// A flag such as --crop; `excludes` names another flag it cannot go with.
// With a `value` name it is an option that takes a value (--menu=FILE),
// one of `choices` when there are any.
struct Switch {
  Switch(std::string switchName, std::string switchHelp, std::string excluded = "", std::string valueName = "",
         std::vector<std::string> valueChoices = {})
      : name(std::move(switchName)),
        help(std::move(switchHelp)),
        excludes(std::move(excluded)),
        value(std::move(valueName)),
        choices(std::move(valueChoices)) {}
  std::string name;
  std::string help;
  std::string excludes;
  std::string value;
  std::vector<std::string> choices;
};

// What the command line gave a command.
struct Invocation {
  // One word per operand, in their order ("" for an optional one left out);
  // a OneOrMore operand, always the last, takes all the words that remain.
  std::vector<std::string> operands;
  std::vector<std::string> switches;          // the names of the switches given
  std::map<std::string, std::string> values;  // of the options given with a value

  bool Has(const std::string& switchName) const;
  // The option's value; `otherwise` when it was not given.
  std::string Value(const std::string& optionName, const std::string& otherwise = "") const;
};

struct Command {
  // `run` returns the process's exit code.
  using Run = std::function<int(const Invocation& invocation)>;
  Command(std::string name, std::string description, std::vector<Operand> operands, Run run,
          std::vector<Switch> switches = {}, std::string footer = "");

  std::string name;
  std::string description;
  std::vector<Operand> operands;
  Run run;
  std::vector<Switch> switches;
  std::string footer;
};

const std::vector<const Command*>& AllCommands();
