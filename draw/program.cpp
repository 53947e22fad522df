#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "arguments.h"
#include "dotwriter.h"
#include "escaping.h"
#include "graphviz.h"
#include "input.h"
#include "legend.h"
#include "namesplit.h"
#include "outputfile.h"
#include "pagewriter.h"
#include "picture.h"
#include "platform.h"
#include "positions.h"
#include "program.h"
#include "searchrun.h"
#include "worksheet.h"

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
bool writeOut(const std::string& path, Write write) {
  if (path.empty()) {
    write(std::cout);
    std::cout.flush();
    if (std::cout) return true;
    std::cerr << "eulerdraw: cannot write to standard output\n";
    return false;
  }
  OutputFile file(path);
  write(file.stream());
  std::string reason;
  if (file.commit(reason)) return true;
  std::cerr << "eulerdraw: cannot write " << path << ": " << reason << '\n';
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

// Whether eulerdraw lays out `picture` of the graph file `name`; told when not.
bool withinLayoutLimit(const Config& config, const std::string& name, const Picture& picture) {
  if (picture.edges.size() <= layoutLimit || config.force) return true;
  std::cerr << "eulerdraw: " << name << " has " << picture.edges.size() << " edges, more than the " << layoutLimit
            << " that eulerdraw lays out; use -T dot, or --force to lay it out anyway\n";
  return false;
}

// Tells where the reader of the graph file `name` cut a word of it into names, if it did.
void warnOfNameSplit(const Picture& picture, const std::string& name) {
  if (!picture.nameSplit) return;
  std::cerr << "eulerdraw: " << name << ':' << picture.nameSplit->line << ": " << nameSplitWarning(*picture.nameSplit)
            << '\n';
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
  if (!withinLayoutLimit(config, config.fileName, picture)) return 1;
  // The page is laid out once, here; its script only changes classes and texts of the SVG.
  DotOptions options;
  options.ids = page;
  options.legend = !page;
  options.arrowheads = false;
  const Rendering drawn = render(picture, options, page ? "svg" : config.format, config.timeLimit,
                                 config.layout.empty(), !config.savePositions.empty());
  std::cerr << drawn.messages;
  if (!drawn.failure.empty()) {
    std::cerr << "eulerdraw: cannot draw " << config.fileName << ": " << drawn.failure << '\n';
    return 1;
  }
  const std::string& output = drawn.output;
  const bool written =
      page ? writeOut(config.output, [&](std::ostream& out) { writePage(picture, trace, narration, output, out); })
           : writeOut(config.output, [&](std::ostream& out) { out.write(output.data(), static_cast<std::streamsize>(output.size())); });
  if (!written) return 1;
  if (config.savePositions.empty()) return 0;
  // Two names of one file that did not exist before are told apart only now that one does.
  if (platform::sameFile(config.output, config.savePositions)) {
    std::cerr << "eulerdraw: -o and --save-positions both name " << config.output << "; the positions are not written\n";
    return 2;
  }
  return writeOut(config.savePositions, [&](std::ostream& out) {
           if (!writePositions(picture, drawn.positions, out)) out.setstate(std::ios::failbit);
         })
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
  warnOfNameSplit(picture, config.fileName);
  if (!page) trace = SearchTrace();  // the picture holds all that is drawn
  if (!config.layout.empty()) picture.layout = config.layout;
  if (!config.positions.empty()) {
    if (const int status = pinFromFile(config, positionsFile, picture)) return status;
  }
  // DOT goes straight out, without a copy of the whole text, so that it takes little more memory
  // than the graph at any size.
  if (config.format == "dot") return writeOut(config.output, [&](std::ostream& out) { writeDot(picture, out); }) ? 0 : 1;
  return renderAndWrite(config, picture, trace, narration.text());
}

// The line above the blank page of the graph file `name`, and above its key.
std::string taskLine(const std::string& name) {
  return "Find an Euler circuit of " + escaping::shownName(name) + ", or say why there is none.";
}
std::string keyLine(const std::string& name) { return "Answer: " + escaping::shownName(name); }

// The legend of `picture`, as its key shows it.
std::vector<KeyLine> keyLegend(const Picture& picture) {
  const Legend legend = legendOf(picture);
  std::vector<KeyLine> lines = {{legend.headline, ""}};
  for (std::size_t walk = 0; walk < legend.walkLines.size(); ++walk) {
    const WalkLook look = walkLook(walk);
    lines.push_back({legend.walkLines[walk], look.line, look.pattern, look.width});
  }
  for (const std::string& note : legend.notes) lines.push_back({note, ""});
  return lines;
}

// Reads and searches every graph file of the worksheet, then lays them out and draws its pages.
int drawWorksheet(const Config& config) {
  if (!canRender()) {
    std::cerr << "eulerdraw: this eulerdraw was built without Graphviz and writes -T dot only; --worksheet needs it\n";
    return 1;
  }
  std::vector<SheetGraph> graphs;
  for (const std::string& name : config.fileNames) {
    Config one = config;
    one.fileName = name;
    SearchTrace trace;
    NarrationText narration(NarrationText::noLimit);
    if (const int status = searchGraphFile(one, trace, narration)) return status;
    Picture picture = makePicture(trace, name);
    warnOfNameSplit(picture, name);
    if (!config.layout.empty()) picture.layout = config.layout;
    if (!withinLayoutLimit(config, name, picture)) return 1;
    std::vector<KeyLine> legend = keyLegend(picture);
    graphs.push_back({std::move(picture), config.layout.empty(), escaping::shownName(name), taskLine(name),
                      keyLine(name), std::move(legend)});
  }
  const Rendering drawn = renderWorksheet(graphs, paperNamed(config.paper), config.timeLimit);
  std::cerr << drawn.messages;
  if (!drawn.failure.empty()) {
    std::cerr << "eulerdraw: cannot make the worksheet: " << drawn.failure << '\n';
    return 1;
  }
  const std::string& pdf = drawn.output;
  return writeOut(config.output, [&](std::ostream& out) { out.write(pdf.data(), static_cast<std::streamsize>(pdf.size())); })
             ? 0
             : 1;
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
    return config.worksheet ? drawWorksheet(config) : draw(config);
  } catch (const std::bad_alloc&) {
    // Avoid further allocation attempts.
    std::fputs("eulerdraw: out of memory\n", stderr);
  }
  return 3;
}
