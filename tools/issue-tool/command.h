// The commands of issue-tool. Each command file registers itself with one
// static Command object, so adding a command touches no other file:
//
//   static const Command pack{"pack", "UTF-8 text to an article file", AddPackOptions};
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

struct Command {
  // `add` adds the options of the command to its subcommand and sets its
  // callback, which returns the process's exit code through `exitCode`.
  using Adder = std::function<void(CLI::App& command, int& exitCode)>;
  Command(std::string name, std::string description, Adder add);

  std::string name;
  std::string description;
  Adder add;
};

const std::vector<const Command*>& AllCommands();
