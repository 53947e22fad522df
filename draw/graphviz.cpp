#include "graphviz.h"

#ifdef EULERDRAW_GRAPHVIZ

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include "system.h"

namespace {

// One context serves the whole process and is never freed: its text layout keeps the name of the
// last font in a static of its own, which a second context would read after the first had freed
// it. Layouts use it only in the child process that render() makes, which ends after one.
GVC_t* context() {
  static GVC_t* const theContext = gvContext();
  return theContext;
}

// Sets the resolution of a bitmap of the laid-out `graph` so that it has at most about
// bitmapPixelLimit pixels, and says so when that lowers it.
void fitBitmap(Agraph_t* graph) {
  constexpr double pointsPerInch = 72;
  const double dpi = GD_drawing(graph)->dpi > 0 ? GD_drawing(graph)->dpi : 96;  // 96: the PNG renderer's own
  const char* const padText = agget(graph, const_cast<char*>("pad"));
  const double pad = padText != nullptr && *padText != '\0' ? std::atof(padText) : 4 / pointsPerInch;  // inches
  const boxf box = GD_bb(graph);
  const double width = ((box.UR.x - box.LL.x) / pointsPerInch + 2 * pad) * dpi;
  const double height = ((box.UR.y - box.LL.y) / pointsPerInch + 2 * pad) * dpi;
  if (width * height <= bitmapPixelLimit) return;
  const double scale = std::sqrt(bitmapPixelLimit / (width * height));
  GD_drawing(graph)->dpi = dpi * scale;
  std::fprintf(stderr,
               "eulerdraw: the picture would be %.0fx%.0f pixels, more than the %.0f million that eulerdraw "
               "renders; scaled down to %.0fx%.0f\n",
               width, height, bitmapPixelLimit / 1e6, width * scale, height * scale);
}

// Runs in the child process, where what Graphviz says goes to standard error, which render() reads.
bool layOutAndRender(const std::string& dot, const std::string& layout, const std::string& format,
                     std::string& output) {
  // The tests make the child die here, as Graphviz might.
  if (const char* const signal = std::getenv("EULERDRAW_TEST_KILL_LAYOUT")) std::raise(std::atoi(signal));
  agseterr(AGWARN);
  bool rendered = false;
  if (Agraph_t* const graph = agmemread(dot.c_str())) {
    if (gvLayout(context(), graph, layout.c_str()) == 0) {
      if (format == "png") fitBitmap(graph);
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
  return rendered;
}

// Takes the last line off `text` and returns it, without its line feed.
std::string takeLastLine(std::string& text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const std::size_t start = text.rfind('\n') + 1;  // 0 when there is a single line
  std::string line = text.substr(start);
  text.erase(start);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty()) text += '\n';
  return line;
}

// Why the child did not draw, in words. The last line that it wrote, which says it where the child
// could, moves from its messages into the reason.
std::string failureReason(const ChildOutcome& child, double timeLimit, std::string& messages) {
  if (child.end == ChildOutcome::End::timedOut) {
    std::ostringstream reason;
    reason << "it took more than " << timeLimit << " s (--time-limit); neato and sfdp lay out large graphs faster, "
           << "and -T dot writes the graph without a layout";
    return reason.str();
  }
  if (child.end == ChildOutcome::End::notStarted) {
    return std::string("no process for it: ") + std::strerror(child.error);
  }
  std::string said = takeLastLine(messages);
  if (said.rfind("Error: ", 0) == 0) said.erase(0, 7);
  std::string ended;
  if (child.end == ChildOutcome::End::killed) {
    ended = signalDescription(child.signal);
  } else if (child.exitStatus != 1) {  // 1: the child's own failure, which its last line tells
    ended = "exit status " + std::to_string(child.exitStatus);
  }
  if (said.empty()) return ended.empty() ? "Graphviz gave no reason" : ended;
  return ended.empty() ? said : said + "; " + ended;
}

}  // namespace

bool canRender() { return true; }

std::string graphvizVersion() {
  const char* const version = gvcVersion(context());
  return version != nullptr ? version : "";
}

Rendering render(const std::string& dot, const std::string& layout, const std::string& format, double timeLimit) {
  ChildOutcome child = runInChild(
      [&](std::string& output) { return layOutAndRender(dot, layout, format, output); }, timeLimit);
  Rendering rendering;
  rendering.messages = std::move(child.messages);
  if (child.end == ChildOutcome::End::succeeded) {
    rendering.output = std::move(child.output);
  } else {
    rendering.failure = "the layout (" + layout + ") failed: " + failureReason(child, timeLimit, rendering.messages);
  }
  return rendering;
}

#else

bool canRender() { return false; }

std::string graphvizVersion() { return ""; }

Rendering render(const std::string&, const std::string&, const std::string&, double) {
  Rendering rendering;
  rendering.failure = "this eulerdraw was built without Graphviz and writes DOT only";
  return rendering;
}

#endif
