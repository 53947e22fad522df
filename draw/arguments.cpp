#include "arguments.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <utility>

#include "picture.h"
#include "platform.h"
#include "positions.h"

namespace {

void usage(std::ostream& o) {
  o << "Usage: eulerdraw [options] [--] FILE\n"
       "Draws the graph in the graph file FILE and the Euler circuit that eulersolver finds in it:\n"
       "each edge numbered by its place in the circuit and coloured by the walk that took it.\n"
       "\n"
       "  -T FORMAT   dot (the default), svg, png, pdf, or html: a page that steps\n"
       "              through the search in a browser\n"
       "  -o OUT      write to the file OUT instead of standard output; OUT is replaced\n"
       "              only once the whole output is written, and never a file read\n"
       "  -K LAYOUT   the Graphviz layout: neato, circo, dot, fdp or sfdp\n"
       "              (default neato, or sfdp for more than "
    << neatoAtMost << " vertices or " << neatoEdgesAtMost << " edges)\n"
       "  -p FILE, --positions FILE\n"
       "              keep vertices where FILE puts them: lines of NAME X Y, the name as\n"
       "              in the graph file, X and Y in inches; the others are laid out\n"
       "              around them by neato (or fdp), the layouts that keep them\n"
       "  --force     lay out graphs of more than "
    << layoutLimit << " edges too, and write pages of more\n"
       "              than " << narrationLimit / 1'000'000 << " MB of narration\n"
       "  --time-limit S\n"
       "              give the layout and rendering S seconds (default "
    << defaultTimeLimit << ")\n"
       "  --          the end of the options: what follows is the graph file's name,\n"
       "              even when it begins with -\n"
       "  --help      show this text and exit\n"
       "  --version   show the version and exit\n";
}

bool oneOf(const std::string& value, std::initializer_list<const char*> allowed) {
  for (const char* const candidate : allowed) {
    if (value == candidate) return true;
  }
  return false;
}

// The graph file's name; false, when one was given already, with the message.
bool takeFileName(const std::string& arg, Config& config) {
  if (!config.fileName.empty()) {
    std::cerr << "eulerdraw: one graph file at a time, not both " << config.fileName << " and " << arg << '\n';
    return false;
  }
  config.fileName = arg;
  return true;
}

ArgsStatus goOnIf(bool taken) { return taken ? ArgsStatus::proceed : ArgsStatus::failure; }

// Whether `arg` is the long option `name`, alone or as name=VALUE.
bool isLongOption(const std::string& arg, const std::string& name) {
  return arg == name || arg.rfind(name + "=", 0) == 0;
}

// The value of the long option `name` at argv[k]: joined as name=VALUE, or the next argument, which
// k then steps over. False when there is none.
bool longOptionValue(const std::string& name, int argc, char** argv, int& k, std::string& value) {
  const std::string arg = argv[k];
  const bool joined = arg.size() > name.size();
  if (!joined && k + 1 == argc) return false;
  value = joined ? arg.substr(name.size() + 1) : argv[++k];
  return true;
}

bool takeTimeLimit(int argc, char** argv, int& k, Config& config) {
  std::string value;
  if (!longOptionValue("--time-limit", argc, argv, k, value)) {
    std::cerr << "eulerdraw: option --time-limit needs a value\n";
    return false;
  }
  char* end = nullptr;
  const double seconds = std::strtod(value.c_str(), &end);
  if (value.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0) {
    std::cerr << "eulerdraw: --time-limit needs a positive number of seconds, not '" << value << "'\n";
    return false;
  }
  config.timeLimit = seconds;
  return true;
}

bool takePositions(int argc, char** argv, int& k, Config& config) {
  if (!longOptionValue("--positions", argc, argv, k, config.positions) || config.positions.empty()) {
    std::cerr << "eulerdraw: option --positions needs a file name\n";
    return false;
  }
  return true;
}

// The value of -T, -o, -K or -p (`option`).
bool takeShortOptionValue(char option, const std::string& value, Config& config) {
  if (option == 'T') {
    if (!oneOf(value, {"dot", "svg", "png", "pdf", "html"})) {
      std::cerr << "eulerdraw: unknown format '" << value << "': use dot, svg, png, pdf or html\n";
      return false;
    }
    config.format = value;
  } else if (option == 'K') {
    if (!oneOf(value, {"neato", "circo", "dot", "fdp", "sfdp"})) {
      std::cerr << "eulerdraw: unknown layout '" << value << "': use neato, circo, dot, fdp or sfdp\n";
      return false;
    }
    config.layout = value;
  } else if (option == 'p') {
    if (value.empty()) {
      std::cerr << "eulerdraw: option -p needs a file name\n";
      return false;
    }
    config.positions = value;
  } else if (value.empty()) {
    std::cerr << "eulerdraw: option -o needs a file name; without -o the output goes to standard output\n";
    return false;
  } else {
    config.output = value;
  }
  return true;
}

// -T, -o, -K or -p at argv[k], with its value in Graphviz's own spelling, -Tsvg, or as the next
// argument, -T svg, which k then steps over.
bool takeShortOption(int argc, char** argv, int& k, Config& config) {
  const std::string arg = argv[k];
  std::string value = arg.substr(2);
  if (value.empty()) {
    if (k + 1 == argc) {
      std::cerr << "eulerdraw: option " << arg << " needs a value\n";
      return false;
    }
    value = argv[++k];
  }
  return takeShortOptionValue(arg[1], value, config);
}

// The option or the file name at argv[k], before any "--"; k steps over an option's value.
ArgsStatus takeArgument(int argc, char** argv, int& k, Config& config) {
  const std::string arg = argv[k];
  if (arg == "--help") {
    usage(std::cout);
    return ArgsStatus::success;
  }
  if (arg == "--version") return ArgsStatus::version;
  if (arg == "--force") {
    config.force = true;
    return ArgsStatus::proceed;
  }
  if (isLongOption(arg, "--time-limit")) return goOnIf(takeTimeLimit(argc, argv, k, config));
  if (isLongOption(arg, "--positions")) return goOnIf(takePositions(argc, argv, k, config));
  if (arg.size() >= 2 && arg[0] == '-' && std::strchr("ToKp", arg[1]) != nullptr) {
    return goOnIf(takeShortOption(argc, argv, k, config));
  }
  if (arg.size() > 1 && arg[0] == '-') {
    std::cerr << "eulerdraw: unknown option '" << arg << "'\n";
    usage(std::cerr);
    return ArgsStatus::failure;
  }
  return goOnIf(takeFileName(arg, config));
}

// Whether the options, all taken, go together.
ArgsStatus checkConfig(const Config& config) {
  if (config.fileName.empty()) {
    std::cerr << "eulerdraw: no graph file given\n";
    usage(std::cerr);
    return ArgsStatus::failure;
  }
  if (!config.positions.empty() && !config.layout.empty() && !keepsPins(config.layout)) {
    std::cerr << "eulerdraw: the layout " << config.layout << " cannot keep vertices where -p puts them; "
              << "with -p use -K neato or -K fdp\n";
    return ArgsStatus::failure;
  }
  // Every file that eulerdraw reads is kept from -o, under any of its names.
  const std::pair<const char*, const std::string*> readFiles[] = {{"graph file", &config.fileName},
                                                                  {"positions file", &config.positions}};
  for (const auto& [what, name] : readFiles) {
    if (!config.output.empty() && !name->empty() && platform::sameFile(config.output, *name)) {
      std::cerr << "eulerdraw: -o " << config.output << " is the " << what << ' ' << *name
                << " itself; the picture would replace it, so nothing is written\n";
      return ArgsStatus::failure;
    }
  }
  return ArgsStatus::proceed;
}

}  // namespace

ArgsStatus processArgs(int argc, char** argv, Config& config) {
  bool optionsEnded = false;  // after "--", every argument is a file name, even one that begins with -
  for (int k = 1; k < argc; ++k) {
    if (!optionsEnded && std::strcmp(argv[k], "--") == 0) {
      optionsEnded = true;
      continue;
    }
    const ArgsStatus status = optionsEnded ? goOnIf(takeFileName(argv[k], config)) : takeArgument(argc, argv, k, config);
    if (status != ArgsStatus::proceed) return status;
  }
  return checkConfig(config);
}
