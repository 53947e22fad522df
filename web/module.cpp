// The programs as a WebAssembly module: eulersolver's dialogue and eulerdraw, each run through its
// program's entry over emscripten's file system in memory. module.js writes the graph file where
// its name says, in the session's directory, and puts the session's standard streams in the
// places of descriptors 0, 1 and 2 for the run: streams that no name reaches, the input a file already
// unlinked, the output and the messages devices whose writes go straight to JavaScript.

#include <emscripten.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "console.h"
#include "graphviz.h"
#include "program.h"

namespace {

// Graph files are written in a directory of their own, the working directory, where no name
// meets one of the system's: a name that names no file there opens none.
const bool inOwnDirectory = [] {
  ::mkdir("/session", 0755);
  return ::chdir("/session") == 0;
}();

// Where module.js puts a positions file for eulerdraw -p, and finds the one that it saved: outside
// the session's directory, where no graph file's name reaches.
const char* const positionsFile = "/tmp/session-positions";
const char* const savedFile = "/tmp/session-saved-positions";

// What a session leaves of the standard streams: written out at its end, and their errors cleared.
class StandardStreams {
 public:
  StandardStreams() = default;
  ~StandardStreams() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // A stream that failed in this run fails no later one.
    std::cin.clear();
    std::cout.clear();
    std::cerr.clear();
    std::clearerr(stdin);
    std::clearerr(stdout);
    std::clearerr(stderr);
  }
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;
};

// Before each layout that eulerdraw's search tries, the module's onLayoutProgress(candidate,
// number), where the page has set one, says whether to try it: the page tells its progress and
// keeps to its time with it.
EM_JS(int, askLayoutProgress, (const char* candidate, std::size_t number), {
  return Module["onLayoutProgress"] ? (Module["onLayoutProgress"](UTF8ToString(candidate), number) ? 1 : 0) : 1;
});

const bool progressAsked = [] {
  setLayoutProgress([](const std::string& candidate, std::size_t number) {
    return askLayoutProgress(candidate.c_str(), number) != 0;
  });
  return true;
}();

}  // namespace

extern "C" {

/// eulersolver's dialogue over the session's standard streams: returns its exit status.
EMSCRIPTEN_KEEPALIVE int eulerRunSession() {
  const StandardStreams streams;
  return eulersolverMain();
}

/// eulerdraw -T `format` -- `name` with those standard streams: returns its exit status. After --,
/// a name that begins with - is the file's, as the user typed it.
EMSCRIPTEN_KEEPALIVE int eulerDraw(const char* name, std::size_t nameSize, const char* format) {
  std::string arguments[] = {"eulerdraw", "-T", format, "--", std::string(name, nameSize)};
  char* argv[] = {&arguments[0][0], &arguments[1][0], &arguments[2][0], &arguments[3][0], &arguments[4][0], nullptr};
  const StandardStreams streams;
  return eulerdrawMain(5, argv);
}

/// eulerdraw -T `format` as eulerDraw() runs it, with -p on the positions file that module.js
/// writes at positionsFile when `pinned` is set, and --save-positions to savedFile when `save` is.
EMSCRIPTEN_KEEPALIVE int eulerDrawPlaced(const char* name, std::size_t nameSize, const char* format, int pinned,
                                         int save) {
  std::vector<std::string> arguments = {"eulerdraw", "-T", format};
  if (pinned) arguments.insert(arguments.end(), {"-p", positionsFile});
  if (save) arguments.insert(arguments.end(), {"--save-positions", savedFile});
  arguments.insert(arguments.end(), {"--", std::string(name, nameSize)});
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  const StandardStreams streams;
  return eulerdrawMain(static_cast<int>(arguments.size()), argv.data());
}

}  // extern "C"
