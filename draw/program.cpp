#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "arguments.h"
#include "dotwriter.h"
#include "graphviz.h"
#include "input.h"
#include "namesplit.h"
#include "outputfile.h"
#include "pagewriter.h"
#include "picture.h"
#include "platform.h"
#include "positions.h"
#include "program.h"
#include "searchrun.h"

namespace {

void version(std::ostream& o) {
  o << "eulerdraw " << EULERDRAW_VERSION;
  if (canRender()) {
    o << " (Graphviz " << graphvizVersion() << ")\n";
  } else {
    o << " (built without Graphviz: DOT output only)\n";
  }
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

// Reads and searches the graph file into `trace`, with its narration in `narration` for a page.
// Returns 0, or eulerdraw's status when it failed, told.
int searchGraphFile(const Config& config, SearchTrace& trace, NarrationText& narration) {
  try {
    errno = 0;  // set by the open that failed
    if (!(config.format == "html" ? narrateGraphFile(config.fileName, trace, narration)
                                  : traceGraphFile(config.fileName, trace))) {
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
  DotOptions options;
  options.ids = page;
  options.legend = !page;
  const Rendering drawn = render(picture, options, page ? "svg" : config.format, config.timeLimit, config.layout.empty());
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
  if (const int status = searchGraphFile(config, trace, narration)) return status;
  // The page's narration ends, as eulersolver's does, with the report of what was found.
  if (page) narration.text() += consoleReport(trace, config.fileName);
  Picture picture = makePicture(trace, config.fileName);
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

int eulerdrawMain(int argc, char** argv) {
  try {
    std::ios::sync_with_stdio(false);
    platform::prepareStandardStreams();
    // The arguments in UTF-8 on every system, as file names are read.
    std::vector<std::string> arguments = platform::programArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(&argument[0]);
    pointers.push_back(nullptr);
    Config config;
    switch (processArgs(argc, pointers.data(), config)) {
      case ArgsStatus::success: return 0;
      case ArgsStatus::version: version(std::cout); return 0;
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
