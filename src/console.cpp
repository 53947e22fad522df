#include "console.h"

#include <istream>
#include <ostream>

#include "eulersolver.h"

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

void runDialogue(std::istream& in, std::ostream& out) {
  EulerSolver mySolver(out);
  std::string fileName;
  while (out) {
    out << "Read a graph from the file:" << std::flush;
    // Once the output is lost, no further name is read: nobody would see its outcome.
    if (!out) return;
    if (!readFileName(in, fileName)) {
      // Nothing more can be read: end the dialogue instead of asking again without end.
      out << std::endl;
      return;
    }
    Circuit mySolution;
    if (mySolver.solveGraphFile(fileName, mySolution)) {
      out << std::endl
          << consoleStars << std::endl
          << "One Euler circuit found in the graph from the file " << fileName << std::endl
          << consoleStars << std::endl
          << std::endl;
      for (const VertexName& name : mySolution) out << name << std::endl;
      out << std::endl << std::endl;
    } else {
      out << "No Euler circuit found in the graph from the file " << fileName << std::endl;
    }
  }
}
