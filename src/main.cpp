/*
 * Runs the dialogue on the standard streams and turns the way it ended into an exit status from 0
 * to 3.
 */
#include <iostream>
#include <new>

#include "console.h"
#include "input.h"
#include "platform.h"

int main() {
  std::ios::sync_with_stdio(false);
  platform::prepareStandardStreams();
  try {
    // Stands inside the try because allocating the block can itself throw bad_alloc.
    BufferedInput standardInput(platform::standardInput, standardInputBlock);
    switch (runDialogue(standardInput, platform::standardOutput, std::cerr)) {
      case DialogueEnd::inputEnded: return 0;
      case DialogueEnd::outputFailed: return 1;
      case DialogueEnd::readFailed: return 2;
      case DialogueEnd::outOfMemory: return 3;
    }
    return 0;
  } catch (const std::bad_alloc&) {
    // Nothing more is asked of the memory allocator.
    static const char message[] = "eulersolver: out of memory\n";
    // Less one, to leave out the terminating zero.
    platform::writeSome(platform::standardError, message, sizeof message - 1);
    return 3;
  }
}
