/*
 * Runs a dialogue that asks for a file name, has a solver search that graph, reports the outcome
 * and asks again. The two outer forms of runDialogue() differ in where names come from and where
 * the narration goes, and both hand over to one inner loop. How that loop ended is passed back as
 * a DialogueEnd, which the program's entry turns into its exit status.
 */
#include "console.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <istream>
#include <new>
#include <ostream>

#include "characters.h"
#include "eulersolver.h"
#include "input.h"
#include "narration.h"
#include "platform.h"

namespace {


// Bytes must be passed as unsigned char: a byte 0xFF held in a signed char would equal -1 and end
// the name.
bool endsName(int c) { return c == -1 || c == '\0' || isWhiteSpace(c); }

DialogueEnd runDialogue(BufferedInput& in, Narration& out, std::ostream& errors);

}  // namespace

void writeReport(Narration& out, const std::string& fileName, bool found, const std::function<void()>& printCircuit) {
  if (!found) {
    out << "No Euler circuit found in the graph from the file " << fileName << lineBreak;
    return;
  }
  out << lineBreak
      << consoleStars << lineBreak
      << "One Euler circuit found in the graph from the file " << fileName << lineBreak
      << consoleStars << lineBreak
      << lineBreak;
  printCircuit();
  out << lineBreak << lineBreak;
}

bool readFileName(BufferedInput& in, std::string& fileName) {
  fileName.clear();
  while (isWhiteSpace(in.peek())) in.take(1);
  for (;;) {
    const std::string_view bytes = in.available();
    std::size_t length = 0;
    while (length < bytes.size() && !endsName(static_cast<unsigned char>(bytes[length]))) ++length;
    fileName.append(bytes.data(), length);
    in.take(length);
    // A name may run over several blocks, so the loop goes on while a block is used up without an
    // end. The byte that ends the name is not taken: white space is skipped by the next call, but
    // a NUL stays and makes that call return false.
    if (length < bytes.size() || bytes.empty()) return !fileName.empty();
  }
}

namespace {

DialogueEnd runDialogue(BufferedInput& in, Narration& out, std::ostream& errors) {
  EulerSolver mySolver(out);
  std::string fileName;
  while (!out.failed()) {
    out << "Read a graph from the file:";
    // The prompt has to be out before the read below, which may wait for the user.
    out.flush();
    // Once the output is lost, no further name is read: nobody would see its outcome.
    if (out.failed()) break;
    try {
      if (!readFileName(in, fileName)) {
        // Nothing more can be read: end the dialogue instead of asking again without end.
        out << lineBreak;
        out.flush();
        break;
      }
    } catch (const ReadFailure& failure) {
      errors << "eulersolver: cannot read standard input: " << std::strerror(failure.error) << '\n';
      // Any failed read or lack of memory ends the whole dialogue, not just this pass.
      return DialogueEnd::readFailed;
    } catch (const std::bad_alloc&) {
      errors << "eulersolver: out of memory while reading standard input\n";
      return DialogueEnd::outOfMemory;
    }
    try {
      // Whatever this pass queued is written before a failure is told.
      const Narration::Operation pass(out);
      const bool found = mySolver.solveGraphFile(fileName);
      writeReport(out, fileName, found, [&] { mySolver.printCircuit(); });
    } catch (const ReadFailure& failure) {
      errors << "eulersolver: cannot read " << fileName << ": " << std::strerror(failure.error) << '\n';
      return DialogueEnd::readFailed;
    } catch (const OutOfMemory& failure) {
      errors << "eulersolver: out of memory while " << failure.doing << ' ' << fileName << '\n';
      return DialogueEnd::outOfMemory;
    } catch (const std::bad_alloc&) {
      errors << "eulersolver: out of memory while searching " << fileName << '\n';
      return DialogueEnd::outOfMemory;
    }
  }
  // Asked again here because the last flush, after the input ended, may have failed too.
  return out.failed() ? DialogueEnd::outputFailed : DialogueEnd::inputEnded;
}

}  // namespace

DialogueEnd runDialogue(BufferedInput& in, int standardOutput, std::ostream& errors) {
  Narration out(standardOutput);
  // The Narration argument selects the inner loop, not this function again.
  const DialogueEnd end = runDialogue(in, out, errors);
  // A reader that went away (SIGPIPE ignored, so the write said EPIPE) is no error to tell about,
  // as with the default SIGPIPE; the end still says that output was lost.
  if (end == DialogueEnd::outputFailed && !platform::readerGone(out.error())) {
    errors << "eulersolver: cannot write to standard output: " << out.errorText() << '\n';
  }
  return end;
}

DialogueEnd runDialogue(std::istream& in, std::ostream& out, std::ostream& errors) {
  // Blocks of a single byte keep the stream from being read ahead of the name.
  BufferedInput names(in, 1);
  Narration narration(out);
  // A lost output is not told on `errors` here; the caller learns of it from the returned end.
  return runDialogue(names, narration, errors);
}

int eulersolverMain() {
  // Has to come before any input or output on the standard streams to take effect reliably.
  std::ios::sync_with_stdio(false);
  platform::prepareStandardStreams();
  try {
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
    // Reached when memory runs out beyond the loop's own handlers, as while the input buffer is
    // set up. The length leaves out the closing NUL.
    platform::writeSome(platform::standardError, message, sizeof message - 1);
    return 3;
  }
}
