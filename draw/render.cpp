#include "render.h"

#ifdef EULERDRAW_GRAPHVIZ

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

namespace {

// Graphviz reports its errors through one handler for the whole process; one render runs at a time.
std::string* collectedErrors = nullptr;

int collectError(char* message) {
  if (collectedErrors != nullptr) *collectedErrors += message;
  return 0;
}

// One context serves the whole process and is never freed: its text layout keeps the name of the
// last font in a static of its own, which a second context would read after the first had freed
// it.
GVC_t* context() {
  static GVC_t* const theContext = gvContext();
  return theContext;
}

}  // namespace

bool canRender() { return true; }

std::string graphvizVersion() {
  const char* const version = gvcVersion(context());
  return version != nullptr ? version : "";
}

bool render(const std::string& dot, const std::string& layout, const std::string& format, std::string& output,
            std::string& errors) {
  collectedErrors = &errors;
  agseterrf(collectError);
  agseterr(AGWARN);
  bool rendered = false;
  if (Agraph_t* const graph = agmemread(dot.c_str())) {
    if (gvLayout(context(), graph, layout.c_str()) == 0) {
      char* data = nullptr;
      unsigned int length = 0;
      if (gvRenderData(context(), graph, format.c_str(), &data, &length) == 0 && data != nullptr) {
        output.assign(data, length);
        rendered = true;
      }
      gvFreeRenderData(data);
      gvFreeLayout(context(), graph);
    }
    agclose(graph);
  }
  agseterrf(nullptr);
  collectedErrors = nullptr;
  return rendered;
}

#else

bool canRender() { return false; }

std::string graphvizVersion() { return ""; }

bool render(const std::string&, const std::string&, const std::string&, std::string&, std::string& errors) {
  errors = "this eulerdraw was built without Graphviz and writes DOT only\n";
  return false;
}

#endif
