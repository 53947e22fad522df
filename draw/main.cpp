#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <utility>

#include "dotwriter.h"
#include "graphviz.h"
#include "input.h"
#include "namesplit.h"
#include "outputfile.h"
#include "pagewriter.h"
#include "picture.h"
#include "platform.h"
#include "positions.h"
#include "searchrun.h"

namespace {

constexpr std::size_t layoutLimit = 5000;  // edges; beyond, nobody can read the picture anyway
constexpr std::size_t narrationLimit = 50'000'000;  // bytes of the page's narration; beyond, a browser struggles

struct Config {
  std::string format = "dot";
  std::string output;  // standard output when empty
  std::string layout;  // by the size of the graph when empty
  std::string positions;  // the positions file, if any
  bool force = false;
  double timeLimit = defaultTimeLimit;  // seconds for the layout and the rendering
  std::string fileName;
};

enum class ArgsStatus { proceed, success, failure };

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

void version(std::ostream& o) {
  o << "eulerdraw " << EULERDRAW_VERSION;
  if (canRender()) {
    o << " (Graphviz " << graphvizVersion() << ")\n";
  } else {
    o << " (built without Graphviz: DOT output only)\n";
  }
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
  if (arg == "--version") {
    version(std::cout);
    return ArgsStatus::success;
  }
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

// Writes the output through `write`, given the stream it goes to: the file -o names, which it
// replaces only when all is written, or standard output.
template <typename Write>
bool writeOut(const Config& config, Write write) {
  if (config.output.empty()) {
    write(std::cout);
    std::cout.flush();
    if (std::cout) return true;
    std::cerr << "eulerdraw: cannot write to standard output\n";
    return false;
  }
  OutputFile file(config.output);
  write(file.stream());
  std::string reason;
  if (file.commit(reason)) return true;
  std::cerr << "eulerdraw: cannot write " << config.output << ": " << reason << '\n';
  return false;
}

// Reads and searches the graph file into `trace`, with its narration in `narration` for a page,
// and shows its bytes to `nameSplits`. Returns 0, or eulerdraw's status when it failed, told.
int searchGraphFile(const Config& config, SearchTrace& trace, NarrationText& narration, NameSplitFinder& nameSplits) {
  const GraphFileObserver observe = [&](std::string_view block) { nameSplits.take(block); };
  try {
    errno = 0;  // set by the open that failed
    if (!(config.format == "html" ? narrateGraphFile(config.fileName, trace, narration, observe)
                                  : traceGraphFile(config.fileName, trace, observe))) {
      std::cerr << "eulerdraw: cannot open " << config.fileName;
      if (errno != 0) std::cerr << ": " << std::strerror(errno);
      std::cerr << '\n';
      return 1;
    }
  } catch (const ReadFailure& failure) {
    std::cerr << "eulerdraw: cannot read " << config.fileName << ": " << std::strerror(failure.error) << '\n';
    return 2;
  }
  if (narration.overLimit()) {
    std::cerr << "eulerdraw: the narration of " << config.fileName << " is more than " << narrationLimit / 1'000'000
              << " MB, more than a page can hold; use -T svg, or --force to write the page anyway\n";
    return 1;
  }
  return 0;
}

// Pins the vertices of `picture` where the positions file, open in `positionsFile`, puts them.
// Returns 0, or eulerdraw's status when it cannot, told.
int pinFromFile(const Config& config, PositionsFile& positionsFile, Picture& picture) {
  const PositionsLimits limits = positionsLimits(picture);
  std::string positions, reason, error;
  bool tooLong = false;
  if (!positionsFile.read(limits.bytes, positions, tooLong, reason)) {
    std::cerr << "eulerdraw: cannot read the positions file " << config.positions << ": " << reason << '\n';
    return 2;
  }
  if (tooLong) {
    std::cerr << "eulerdraw: the positions file " << config.positions << " is longer than the " << limits.bytes
              << " bytes that the " << picture.nodes.size() << " vertices of " << config.fileName
              << " need; a line is NAME X Y\n";
    return 2;
  }
  if (!pinPositions(config.positions, positions, limits.lines, picture, error)) {
    std::cerr << "eulerdraw: " << error << '\n';
    return 2;
  }
  // fdp keeps pins too, and lays out large graphs faster than neato.
  if (!keepsPins(picture.layout)) picture.layout = "fdp";
  return 0;
}

// Lays out and renders `picture`, or the page of it with `trace` and `narration`, and writes it.
// Returns eulerdraw's status.
int renderAndWrite(const Config& config, const Picture& picture, const SearchTrace& trace, const std::string& narration) {
  const bool page = config.format == "html";
  if (!canRender()) {
    std::cerr << "eulerdraw: this eulerdraw was built without Graphviz and writes -T dot only; "
                 "render the DOT with Graphviz's dot -T" << config.format << '\n';
    return 1;
  }
  if (picture.edges.size() > layoutLimit && !config.force) {
    std::cerr << "eulerdraw: " << config.fileName << " has " << picture.edges.size() << " edges, more than the "
              << layoutLimit << " that eulerdraw lays out; use -T dot, or --force to lay it out anyway\n";
    return 1;
  }
  // The page is laid out once, here; its script only changes classes and texts of the SVG.
  std::ostringstream dot;
  DotOptions options;
  options.ids = page;
  options.legend = !page;
  writeDot(picture, dot, options);
  if (!dot) throw std::bad_alloc();  // a text in memory fails only when memory runs out
  const Rendering drawn =
      render(dot.str(), picture.layout, page ? "svg" : config.format, config.timeLimit, config.layout.empty());
  std::cerr << drawn.messages;
  if (!drawn.failure.empty()) {
    std::cerr << "eulerdraw: cannot draw " << config.fileName << ": " << drawn.failure << '\n';
    return 1;
  }
  const std::string& output = drawn.output;
  if (page) return writeOut(config, [&](std::ostream& out) { writePage(picture, trace, narration, output, out); }) ? 0 : 1;
  return writeOut(config, [&](std::ostream& out) { out.write(output.data(), static_cast<std::streamsize>(output.size())); })
             ? 0
             : 1;
}

int draw(const Config& config) {
  const bool page = config.format == "html";
  NarrationText narration(config.force ? NarrationText::noLimit : narrationLimit);  // for the page only
  // The positions file is opened before the search, so that a wrong name of it is told at once,
  // and read once the graph tells how much of it there can be.
  PositionsFile positionsFile;
  std::string reason;
  if (!config.positions.empty() && !positionsFile.open(config.positions, reason)) {
    std::cerr << "eulerdraw: cannot read the positions file " << config.positions << ": " << reason << '\n';
    return 2;
  }
  SearchTrace trace;
  NameSplitFinder nameSplits;  // looks at the graph file as it is read, so that it is read once
  if (const int status = searchGraphFile(config, trace, narration, nameSplits)) return status;
  // The page's narration ends, as eulersolver's does, with the report of what was found.
  if (page) narration.text() += consoleReport(trace, config.fileName);
  Picture picture = makePicture(trace, config.fileName);
  picture.nameSplit = nameSplits.firstSplit(trace.linesRead.size());
  if (picture.nameSplit) {
    std::cerr << "eulerdraw: " << config.fileName << ':' << picture.nameSplit->line << ": "
              << nameSplitWarning(*picture.nameSplit) << '\n';
  }
  if (!page) trace = SearchTrace();  // the picture holds all that is drawn
  if (!config.layout.empty()) picture.layout = config.layout;
  if (!config.positions.empty()) {
    if (const int status = pinFromFile(config, positionsFile, picture)) return status;
  }
  // DOT goes straight out, without a copy of the whole text, so that it takes little more memory
  // than the graph at any size.
  if (config.format == "dot") return writeOut(config, [&](std::ostream& out) { writeDot(picture, out); }) ? 0 : 1;
  return renderAndWrite(config, picture, trace, narration.text());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::ios::sync_with_stdio(false);
    platform::prepareStandardStreams();
    Config config;
    switch (processArgs(argc, argv, config)) {
      case ArgsStatus::success: return 0;
      case ArgsStatus::failure: return 2;
      case ArgsStatus::proceed: break;
    }
    return draw(config);
  } catch (const std::bad_alloc&) {
    // Avoid further allocation attempts.
    std::fputs("eulerdraw: out of memory\n", stderr);
  }
  return 3;
}
