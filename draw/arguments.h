#pragma once

// eulerdraw's command line.

#include <cstddef>
#include <string>
#include <vector>

#include "graphviz.h"

constexpr std::size_t layoutLimit = 5000;  // edges; beyond, nobody can read the picture anyway
constexpr std::size_t narrationLimit = 50'000'000;  // bytes of the page's narration; beyond, a browser struggles

struct Config {
  std::string format = "dot";
  std::string output;  // standard output when empty
  std::string layout;  // by the size of the graph when empty
  std::string positions;  // the positions file, if any
  std::string savePositions;  // where to write the positions chosen, if anywhere
  bool worksheet = false;  // the graphs blank, then numbered, in one PDF
  std::string paper = "a4";  // the worksheet's page size
  bool force = false;
  double timeLimit = defaultTimeLimit;  // seconds for the layout and the rendering
  std::string fileName;  // the first graph file
  std::vector<std::string> fileNames;  // every graph file, of which a worksheet takes several
};

/// What processArgs() found: go on, end with success (--help) or failure (told), or show the
/// version, which is the program's own to tell.
enum class ArgsStatus { proceed, success, failure, version };

/// Takes the command line `argv` into `config`, or tells on standard error what is wrong with it;
/// --help shows the usage on standard output.
ArgsStatus processArgs(int argc, char** argv, Config& config);
