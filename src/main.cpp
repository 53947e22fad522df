#include <iostream>
#include <new>
#include <unistd.h>

#include "console.h"
#include "input.h"

int main() {
  std::ios::sync_with_stdio(false);
  try {
    BufferedInput standardInput(STDIN_FILENO, standardInputBlock);
    switch (runDialogue(standardInput, STDOUT_FILENO, std::cerr)) {
      case DialogueEnd::inputEnded: return 0;
      case DialogueEnd::outputFailed: return 1;
      case DialogueEnd::readFailed: return 2;
      case DialogueEnd::outOfMemory: return 3;
    }
    return 0;
  } catch (const std::bad_alloc&) {
    // Nothing more is asked of the memory allocator.
    static const char message[] = "eulersolver: out of memory\n";
    if (::write(STDERR_FILENO, message, sizeof message - 1) < 0) return 3;
    return 3;
  }
}
