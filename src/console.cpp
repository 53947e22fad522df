#include "console.h"

#include <istream>
#include <ostream>

#include "eulersolver.h"
#include "narration.h"

namespace {

const char* const consoleStars = "*******************************************************";

bool endsName(int c) {
  return c == std::istream::traits_type::eof() || c == '\0' || c == ' ' || (c >= 0x09 && c <= 0x0D);
}

}  // namespace

bool readFileName(std::istream& in, std::string& fileName) {
  fileName.clear();
  int c = in.peek();
  while (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
    in.get();
    c = in.peek();
  }
  while (!endsName(c)) {
    fileName.push_back(static_cast<char>(in.get()));
    c = in.peek();
  }
  return !fileName.empty();
}

void runDialogue(std::istream& in, std::ostream& stream) {
  EulerSolver mySolver(stream);
  Narration out(stream);
  std::string fileName;
  while (!out.failed()) {
    out << "Read a graph from the file:";
    out.flush();
    // Once the output is lost, no further name is read: nobody would see its outcome.
    if (out.failed()) return;
    if (!readFileName(in, fileName)) {
      // Nothing more can be read: end the dialogue instead of asking again without end.
      out << lineBreak;
      return;
    }
    Circuit mySolution;
    if (mySolver.solveGraphFile(fileName, mySolution)) {
      out << lineBreak
          << consoleStars << lineBreak
          << "One Euler circuit found in the graph from the file " << fileName << lineBreak
          << consoleStars << lineBreak
          << lineBreak;
      for (const VertexName& name : mySolution) out << name << queuedLineBreak;
      out.flushLines();
      out << lineBreak << lineBreak;
    } else {
      out << "No Euler circuit found in the graph from the file " << fileName << lineBreak;
    }
  }
}
