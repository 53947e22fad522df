#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <unistd.h>

#include "console.h"
#include "input.h"
#include "outputbuffer.h"

int main() {
  std::ios::sync_with_stdio(false);
  try {
    OutputBuffer standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    BufferedInput standardInput(STDIN_FILENO, 1 << 16);
    const DialogueEnd end = runDialogue(standardInput, out, std::cerr);
    if (end == DialogueEnd::readFailed) return 2;
    if (end == DialogueEnd::outOfMemory) return 3;
    out.flush();
    // A reader that went away (SIGPIPE ignored, so the write said EPIPE) is no error to tell about,
    // as with the default SIGPIPE; the status still says that output was lost.
    if (standardOutput.error() == EPIPE) return 1;
    if (standardOutput.error() != 0) {
      std::cerr << "eulersolver: cannot write to standard output: " << standardOutput.errorText() << '\n';
      return 1;
    }
    return 0;
  } catch (const std::bad_alloc&) {
    // Nothing more is asked of the memory allocator.
    static const char message[] = "eulersolver: out of memory\n";
    if (::write(STDERR_FILENO, message, sizeof message - 1) < 0) return 3;
    return 3;
  }
}
