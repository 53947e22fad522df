// eulerdraw's layout and rendering in the browser: Graphviz is not linked in, but runs beside the
// module, compiled to WebAssembly on its own (viz-js); the module calls it through the function
// that its caller sets as M.graphviz(dot, engine, format), which returns the drawing or throws an
// Error that says why. There is no child process and no time limit here: the worker that runs the
// module is stopped from outside.

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "graphviz.h"

namespace {

// Calls M.graphviz. Returns the drawing or the reason for the failure, in UTF-8, in a block of
// malloc() that the caller frees; sets *failed to 1 for a reason.
// clang-format off
EM_JS(char*, callGraphviz, (const char* dot, const char* engine, const char* format, int* failed), {
  let text;
  let failure = 0;
  try {
    if (typeof Module.graphviz !== "function") throw new Error("no Graphviz was given to the module (M.graphviz)");
    text = String(Module.graphviz(UTF8ToString(dot), UTF8ToString(engine), UTF8ToString(format)));
  } catch (error) {
    text = error instanceof Error ? error.message : String(error);
    failure = 1;
  }
  HEAP32[failed >> 2] = failure;
  const size = lengthBytesUTF8(text) + 1;
  const block = _malloc(size);
  if (block === 0) return 0;
  stringToUTF8(text, block, size);
  return block;
});
// clang-format on

EM_JS(char*, graphvizVersionText, (), {
  const text = String(Module.graphvizVersion || "");
  const size = lengthBytesUTF8(text) + 1;
  const block = _malloc(size);
  if (block !== 0) stringToUTF8(text, block, size);
  return block;
});

// Takes a block from the calls above into a string and frees it.
std::string taken(char* block) {
  std::string text = block != nullptr ? block : "";
  std::free(block);
  return text;
}

}  // namespace

bool canRender() { return true; }

// One layout, the one asked for: the search that lays a graph out several ways and measures each
// needs Graphviz's coordinates, which the string that M.graphviz returns does not give.
std::size_t candidatesAtMost(std::size_t) { return 1; }

std::string graphvizVersion() { return taken(graphvizVersionText()); }

Rendering render(const std::string& dot, const std::string& layout, const std::string& format, double, bool) {
  int failed = 0;
  char* const block = callGraphviz(dot.c_str(), layout.c_str(), format.c_str(), &failed);
  Rendering rendering;
  if (block == nullptr) {
    rendering.failure = "the layout (" + layout + ") failed: out of memory for its drawing";
  } else if (failed != 0) {
    rendering.failure = "the layout (" + layout + ") failed: " + taken(block);
  } else {
    rendering.output = taken(block);
  }
  return rendering;
}
