// Any bytes as standard input of the console dialogue. The dialogue runs in a directory of its
// own that holds a few graph files under one-letter names, an empty file and a directory; a slash
// in the input is read as an underscore, so no name leads out of that directory. The first byte
// chooses between output that takes everything and output that fails after some bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console.h"
#include "discardingstream.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

std::filesystem::path playground;

void removePlayground() {
  std::error_code ignored;
  std::filesystem::remove_all(playground, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/eulersolver-console-fuzz-XXXXXX";
  require(mkdtemp(pattern) != nullptr);
  playground = pattern;
  const std::filesystem::path fixtures = TEST_DATA_DIR;
  const char* const files[][2] = {{"a", "abcde/abcde.txt"}, {"t", "three_vertices/three_vertices.txt"},
                                  {"r", "redefinition/redefinition.txt"}, {"o", "one_sided/one_sided.txt"}};
  for (const auto& file : files) std::filesystem::copy_file(fixtures / file[1], playground / file[0]);
  std::ofstream(playground / "e").close();
  std::filesystem::create_directory(playground / "d");
  std::filesystem::current_path(playground);
  std::atexit(removePlayground);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (char& c : input) {
    if (c == '/') c = '_';
  }
  const bool failing = data[0] < 0x40;
  DiscardingBuffer output(failing ? std::size_t{data[0]} * 97 : static_cast<std::size_t>(-1));
  std::ostream out(&output);
  std::istringstream in(input);
  std::ostringstream errors;
  require(runDialogue(in, out, errors) != DialogueEnd::readFailed && errors.str().empty());
  // The dialogue ends on its own: at the end of the input, with the line feed behind the last
  // prompt, or once its output has failed.
  const std::string ending = "Read a graph from the file:\n";
  const std::string& tail = output.tail();
  const bool endedAtTheInput = out.good() && tail.size() >= ending.size() &&
                               tail.compare(tail.size() - ending.size(), ending.size(), ending) == 0;
  require(endedAtTheInput || (failing && output.refused() && !out.good()));
  return 0;
}
