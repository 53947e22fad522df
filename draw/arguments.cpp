/*
 * Turns the command line into a Config and tells the caller whether to go on. processArgs walks
 * argv once and hands each argument to a taker; takers share the index k and step it over a value
 * that stands as an argument of its own. A taker that refuses its argument prints the reason to
 * standard error first, so the failure status that travels back up needs no further message. Once
 * every argument is taken, checkConfig judges the options against each other, which it can do only
 * then because they may come in any order.
 */
#include "arguments.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <utility>
#include <vector>

#include "graphviz.h"
#include "picture.h"
#include "platform.h"
#include "positions.h"
#include "shapes.h"

namespace {

// Goes to standard output for --help and to standard error after a mistake. The limits are
// streamed in from the constants themselves, so the text follows when one of them changes; the
// narration limit is divided as an integer and shows whole megabytes.
void usage(std::ostream& o) {
  o << "Usage: eulerdraw [options] [--] FILE\n"
       "       eulerdraw --worksheet -o OUT [options] [--] FILE...\n"
       "Draws the graph in the graph file FILE and the Euler circuit that eulersolver finds in it:\n"
       "each edge numbered by its place in the circuit and drawn in the colour and line\n"
       "pattern of the walk that took it.\n"
       "\n"
       "  -T FORMAT   dot (the default), svg, png, pdf, or html: a page that steps\n"
       "              through the search in a browser\n"
       "  -o OUT      write to the file OUT instead of standard output; OUT is replaced\n"
       "              only once the whole output is written, and never a file read\n"
       "  -K LAYOUT   lay out once with this Graphviz engine: neato, circo, dot, fdp or\n"
       "              sfdp. Without it, a picture or page of up to "
    << searchAtMost << " edges is laid out\n"
       "              several ways: up to " << shapes::shapesAtMost << " vertices and " << shapes::shapeEdgesAtMost
    << " edges first in its\n"
       "              textbook shape where it has one (planar without crossings, a\n"
       "              polygon, a wheel, a grid, two rows, the Petersen graph), then\n"
       "              circo (up to " << circoAtMost << " vertices), neato from several starts and\n"
       "              sfdp; the layout kept has the fewest edges over a vertex and numbers\n"
       "              another edge runs through or that overlap, then the fewest\n"
       "              crossings, a tall drawing turned across where that is misread no\n"
       "              more; a larger graph is laid out once, and the DOT\n"
       "              names neato, or sfdp for more than "
    << neatoAtMost << " vertices or " << neatoEdgesAtMost << " edges\n"
       "  -p FILE, --positions FILE\n"
       "              keep vertices where FILE puts them: lines of NAME X Y, the name as\n"
       "              in the graph file, X and Y in inches; the others are laid out\n"
       "              around them by neato (or fdp), the layouts that keep them\n"
       "  --save-positions FILE\n"
       "              write where the vertices were drawn to FILE, as -p reads it,\n"
       "              so that -p FILE draws the same picture again\n"
       "  --worksheet write to OUT one PDF for a class: a page for each graph FILE\n"
       "              alone, to find an Euler circuit on, then the answer key, a\n"
       "              page for each with its circuit numbered\n"
       "  --paper SIZE\n"
       "              the worksheet's pages: a4 (the default) or letter\n"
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

// Compares the text exactly, case included: "svg" is found among the formats, "SVG" and the empty
// string are not.
bool oneOf(const std::string& value, std::initializer_list<const char*> allowed) {
  for (const char* const candidate : allowed) {
    if (value == candidate) return true;
  }
  return false;
}

// A graph file's name; only a worksheet takes more than one, which checkConfig() tells.
bool takeFileName(const std::string& arg, Config& config) {
  // Only the first name goes into fileName, even an empty one, and checkConfig later takes an
  // empty fileName to mean that no graph file was given.
  if (config.fileNames.empty()) config.fileName = arg;
  config.fileNames.push_back(arg);
  return true;
}

ArgsStatus goOnIf(bool taken) { return taken ? ArgsStatus::proceed : ArgsStatus::failure; }

// Whether `arg` is the long option `name`, alone or as name=VALUE.
bool isLongOption(const std::string& arg, const std::string& name) {
  // rfind from position 0 can match only at the start, so this is a prefix test: "--paper=a4"
  // passes, "--papers" does not and ends up as an unknown option.
  return arg == name || arg.rfind(name + "=", 0) == 0;
}

// The value of the long option `name` at argv[k]: joined as name=VALUE, or the next argument, which
// k then steps over. False when there is none.
bool longOptionValue(const std::string& name, int argc, char** argv, int& k, std::string& value) {
  // Relies on isLongOption having accepted the argument: anything longer than the name then has
  // '=' right after it. For "--paper=a4" the name has 7 characters, so the value starts at 8 and
  // is "a4"; "--paper=" yields an empty value and still returns true, which leaves refusing it to
  // the caller. A separate value is taken whatever it looks like, even when it begins with -.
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
  // strtod stops at the first character it cannot use, so the value is a number throughout only if
  // end reaches the terminator: "2.5" passes, "10s" stops at the s. An empty value also leaves end
  // at a terminator and needs its own test, and isfinite turns away "inf", "nan" and numbers too
  // large for a double.
  char* end = nullptr;
  const double seconds = std::strtod(value.c_str(), &end);
  if (value.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0) {
    std::cerr << "eulerdraw: --time-limit needs a positive number of seconds, not '" << value << "'\n";
    return false;
  }
  config.timeLimit = seconds;
  return true;
}

// The file name of the long option `name`, --positions or --save-positions, into `value`.
bool takeFileOption(const char* name, int argc, char** argv, int& k, std::string& value) {
  // The value must be read before it is tested, hence this order; a missing value and an empty
  // one, as in "--positions=", get the same message.
  if (!longOptionValue(name, argc, argv, k, value) || value.empty()) {
    std::cerr << "eulerdraw: option " << name << " needs a file name\n";
    return false;
  }
  return true;
}

bool takePaper(int argc, char** argv, int& k, Config& config) {
  // Reads straight into config.paper, so a refused size stays there for the message to quote; the
  // failure returned keeps it from being used.
  if (!longOptionValue("--paper", argc, argv, k, config.paper) || !oneOf(config.paper, {"a4", "letter"})) {
    std::cerr << "eulerdraw: --paper takes a4 or letter, not '" << config.paper << "'\n";
    return false;
  }
  return true;
}

// The value of -T, -o, -K or -p (`option`).
bool takeShortOptionValue(char option, const std::string& value, Config& config) {
  // An option given twice keeps its last value. Empty values for T and K need no test of their
  // own, since the lists do not hold the empty string. The last two branches serve -o, which is
  // sound only while takeShortOption is called for no letters but these four.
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
  // Needs at least two characters, which takeArgument checks. "-Tsvg" leaves "svg" here; "-T"
  // leaves nothing, and the next argument is the value.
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
  // Answered on the spot: later arguments are not looked at and checkConfig does not run, so
  // --help works without a graph file.
  if (arg == "--help") {
    usage(std::cout);
    return ArgsStatus::success;
  }
  if (arg == "--version") return ArgsStatus::version;
  // The conditional yields one of the two flags itself, not a copy, so the assignment sets it in
  // config.
  if (arg == "--force" || arg == "--worksheet") {
    (arg == "--force" ? config.force : config.worksheet) = true;
    return ArgsStatus::proceed;
  }
  if (isLongOption(arg, "--time-limit")) return goOnIf(takeTimeLimit(argc, argv, k, config));
  if (isLongOption(arg, "--positions")) return goOnIf(takeFileOption("--positions", argc, argv, k, config.positions));
  if (isLongOption(arg, "--save-positions")) {
    return goOnIf(takeFileOption("--save-positions", argc, argv, k, config.savePositions));
  }
  if (isLongOption(arg, "--paper")) return goOnIf(takePaper(argc, argv, k, config));
  // The length test matters for a lone "-": its arg[1] is the terminator, which strchr would find
  // at the end of "ToKp". This test must also precede the next one, which refuses whatever else
  // begins with -.
  if (arg.size() >= 2 && arg[0] == '-' && std::strchr("ToKp", arg[1]) != nullptr) {
    return goOnIf(takeShortOption(argc, argv, k, config));
  }
  if (arg.size() > 1 && arg[0] == '-') {
    std::cerr << "eulerdraw: unknown option '" << arg << "'\n";
    usage(std::cerr);
    return ArgsStatus::failure;
  }
  // A lone "-" and an empty argument arrive here too and count as file names.
  return goOnIf(takeFileName(arg, config));
}

// Why the options of a worksheet, one PDF of graphs laid out by eulerdraw, or --save-positions,
// do not go with the others; null when they do.
const char* disagreement(const Config& config) {
  // Returns the first objection found. An explicit "-T dot" or "--paper a4" looks the same as
  // leaving the option out, so neither is objected to.
  if (config.worksheet) {
    if (config.output.empty()) return "--worksheet writes a PDF to the file that -o names";
    if (config.format != "dot" && config.format != "pdf") return "--worksheet writes a PDF: leave out -T, or give -T pdf";
    if (!config.positions.empty() || !config.savePositions.empty()) {
      return "-p and --save-positions are for one picture, not --worksheet";
    }
  } else if (!config.savePositions.empty() && config.format == "dot") {
    return "--save-positions writes where a layout put the vertices, and -T dot lays nothing out: use -T svg, png, "
           "pdf or html";
  }
  if (config.paper != "a4" && !config.worksheet) return "--paper sets the size of a worksheet's pages; use it with --worksheet";
  return nullptr;
}

// Whether the files named keep apart: every file that eulerdraw reads is kept from -o and
// --save-positions, under any of its names, and those two from each other.
bool filesKeepApart(const Config& config) {
  // Holds pointers into config, which must stay unchanged while they are used; below, comparing
  // addresses rather than texts tells -o from --save-positions.
  std::vector<std::pair<const char*, const std::string*>> readFiles = {{"positions file", &config.positions}};
  for (const std::string& name : config.fileNames) readFiles.emplace_back("graph file", &name);
  const std::pair<const char*, const std::string*> writtenFiles[] = {{"-o", &config.output},
                                                                     {"--save-positions", &config.savePositions}};
  for (const auto& [option, written] : writtenFiles) {
    for (const auto& [what, name] : readFiles) {
      // An empty name means the option was not given, so there is nothing to compare.
      if (written->empty() || name->empty() || !platform::sameFile(*written, *name)) continue;
      std::cerr << "eulerdraw: " << option << ' ' << *written << " is the " << what << ' ' << *name << " itself; the "
                << (written == &config.output ? "picture" : "positions") << " would replace it, so nothing is written\n";
      return false;
    }
  }
  // Equal spelling settles it alone; sameFile is asked only about names spelled differently.
  if (!config.output.empty() && !config.savePositions.empty() &&
      (config.output == config.savePositions || platform::sameFile(config.output, config.savePositions))) {
    std::cerr << "eulerdraw: -o and --save-positions both name " << config.output
              << "; the picture and its positions go to two files\n";
    return false;
  }
  return true;
}

// Whether the options, all taken, go together.
ArgsStatus checkConfig(const Config& config) {
  if (config.fileName.empty()) {
    std::cerr << "eulerdraw: no graph file given\n";
    usage(std::cerr);
    return ArgsStatus::failure;
  }
  if (config.fileNames.size() > 1 && !config.worksheet) {
    std::cerr << "eulerdraw: one graph file at a time, not both " << config.fileNames[0] << " and "
              << config.fileNames[1] << "; --worksheet takes several\n";
    return ArgsStatus::failure;
  }
  if (const char* const wrong = disagreement(config)) {
    std::cerr << "eulerdraw: " << wrong << '\n';
    return ArgsStatus::failure;
  }
  // Without -K there is no objection here, as no engine has been demanded that could move the
  // vertices.
  if (!config.positions.empty() && !config.layout.empty() && !keepsPins(config.layout)) {
    std::cerr << "eulerdraw: the layout " << config.layout << " cannot keep vertices where -p puts them; "
              << "with -p use -K neato or -K fdp\n";
    return ArgsStatus::failure;
  }
  return filesKeepApart(config) ? ArgsStatus::proceed : ArgsStatus::failure;
}

}  // namespace

// Stops at the first status other than proceed, when config may be only partly filled.
ArgsStatus processArgs(int argc, char** argv, Config& config) {
  bool optionsEnded = false;  // after "--", every argument is a file name, even one that begins with -
  for (int k = 1; k < argc; ++k) {
    // Only the first "--" is a marker; a second one is a file name. In "-o --" the taker has
    // already stepped k over it, so it becomes the output's name.
    if (!optionsEnded && std::strcmp(argv[k], "--") == 0) {
      optionsEnded = true;
      continue;
    }
    const ArgsStatus status = optionsEnded ? goOnIf(takeFileName(argv[k], config)) : takeArgument(argc, argv, k, config);
    if (status != ArgsStatus::proceed) return status;
  }
  return checkConfig(config);
}
