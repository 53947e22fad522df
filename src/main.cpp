#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

#include "console.h"
#include "outputbuffer.h"

int main() {
  std::ios::sync_with_stdio(false);
  OutputBuffer standardOutput(STDOUT_FILENO);
  std::ostream out(&standardOutput);
  runDialogue(std::cin, out);
  out.flush();
  // A reader that went away (SIGPIPE ignored, so the write said EPIPE) is no error to tell about,
  // as with the default SIGPIPE; the status still says that output was lost.
  if (standardOutput.error() == EPIPE) return 1;
  if (standardOutput.error() != 0) {
    std::cerr << "eulersolver: cannot write to standard output: " << std::strerror(standardOutput.error()) << std::endl;
    return 1;
  }
  return 0;
}
