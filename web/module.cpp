// The programs as a WebAssembly module: eulersolver's dialogue and eulerdraw, each run as its own
// main() over emscripten's file system in memory. module.js writes the graph file where its name
// says and the standard input into /tmp; for the run, the session's files take the places of
// descriptors 0, 1 and 2, and module.js reads the output and the messages from them after.

#include <emscripten.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

int eulersolverMain();                      // src/main.cpp
int eulerdrawMain(int argc, char** argv);  // draw/main.cpp

namespace {

// Graph files are written in a directory of their own, the working directory, where no name
// meets one of the system's: a name that names no file there opens none.
const bool inOwnDirectory = [] {
  ::mkdir("/session", 0755);
  return ::chdir("/session") == 0;
}();

// Descriptors 0, 1 and 2 on the session's files while it lasts, and on what they were after.
class StandardStreams {
 public:
  StandardStreams() {
    redirect(0, ::open("/tmp/session-input", O_RDONLY));
    redirect(1, ::open("/tmp/session-output", O_WRONLY | O_CREAT | O_TRUNC, 0644));
    redirect(2, ::open("/tmp/session-messages", O_WRONLY | O_CREAT | O_TRUNC, 0644));
  }
  ~StandardStreams() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
      if (saved[descriptor] >= 0) {
        ::dup2(saved[descriptor], descriptor);
        ::close(saved[descriptor]);
      }
    }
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

 private:
  void redirect(int descriptor, int file) {
    if (file < 0) return;
    saved[descriptor] = ::dup(descriptor);
    ::dup2(file, descriptor);
    ::close(file);
  }
  int saved[3] = {-1, -1, -1};
};

}  // namespace

extern "C" {

/// eulersolver's dialogue over the session's files: returns its exit status.
EMSCRIPTEN_KEEPALIVE int eulerRunSession() {
  const StandardStreams streams;
  return eulersolverMain();
}

/// eulerdraw -T `format` `name` over the session's files: returns its exit status.
EMSCRIPTEN_KEEPALIVE int eulerDraw(const char* name, std::size_t nameSize, const char* format) {
  std::string arguments[] = {"eulerdraw", "-T", format, std::string(name, nameSize)};
  char* argv[] = {&arguments[0][0], &arguments[1][0], &arguments[2][0], &arguments[3][0], nullptr};
  const StandardStreams streams;
  return eulerdrawMain(4, argv);
}

}  // extern "C"
