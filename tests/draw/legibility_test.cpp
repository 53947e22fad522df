// eulerdraw's pictures as a projector and a photocopy show them, read from the SVG that the program
// writes of classroom graphs: each number's contrast against white (WCAG's relative luminance) and
// its size when the picture is fitted to a screen of 1280x720; walks told apart in greyscale and
// for deuteranopia and protanopia (Machado, Oliveira and Fernandes' simulations, at full
// severity), by CIEDE2000, or else by their line patterns or widths; the legend's lines wrapped.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "dotwriter.h"
#include "graphviz.h"
#include "graphvizcalls.h"
#include "picture.h"
#include "searchrun.h"
#include "drawrun.h"

namespace {

#define REQUIRE_GRAPHVIZ() \
  if (!canRender()) GTEST_SKIP() << "built without Graphviz"

constexpr double pi = 3.14159265358979323846;

struct Rgb {
  double r = 0, g = 0, b = 0;  // sRGB, from 0 to 1
};

Rgb fromHex(const std::string& hex) {
  EXPECT_EQ(hex.size(), 7u) << hex;
  const auto channel = [&](int at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
  return {channel(1), channel(3), channel(5)};
}

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double encoded(double v) {
  v = std::clamp(v, 0.0, 1.0);
  return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

double luminance(const Rgb& c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }
double contrastAgainstWhite(const Rgb& c) { return 1.05 / (luminance(c) + 0.05); }

// A photocopy keeps the luminance.
Rgb greyscale(const Rgb& c) {
  const double grey = encoded(luminance(c));
  return {grey, grey, grey};
}

using Matrix = double[3][3];
const Matrix protanopia = {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
const Matrix deuteranopia = {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};

Rgb simulated(const Rgb& c, const Matrix& m) {
  const double l[3] = {linear(c.r), linear(c.g), linear(c.b)};
  const auto row = [&](int i) { return encoded(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]); };
  return {row(0), row(1), row(2)};
}

struct Lab {
  double l = 0, a = 0, b = 0;
};

Lab labOf(const Rgb& c) {
  const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
               z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double degrees(double radians) { return radians * 180 / pi; }
double radians(double degrees) { return degrees * pi / 180; }

// CIEDE2000, as Sharma, Wu and Dalal give it.
double ciede2000(const Lab& one, const Lab& two) {
  const double meanChroma = (std::hypot(one.a, one.b) + std::hypot(two.a, two.b)) / 2;
  const double g = 0.5 * (1 - std::sqrt(std::pow(meanChroma, 7) / (std::pow(meanChroma, 7) + std::pow(25.0, 7))));
  const double a1 = (1 + g) * one.a, a2 = (1 + g) * two.a;
  const double c1 = std::hypot(a1, one.b), c2 = std::hypot(a2, two.b);
  const auto hue = [](double b, double a) { return a == 0 && b == 0 ? 0.0 : std::fmod(degrees(std::atan2(b, a)) + 360, 360); };
  const double h1 = hue(one.b, a1), h2 = hue(two.b, a2);
  double dh = c1 * c2 == 0 ? 0 : h2 - h1;
  if (dh > 180) dh -= 360;
  if (dh < -180) dh += 360;
  const double dL = two.l - one.l, dC = c2 - c1, dH = 2 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2));
  const double meanL = (one.l + two.l) / 2, meanC = (c1 + c2) / 2;
  double meanH = h1 + h2;
  if (c1 * c2 != 0) meanH = std::abs(h1 - h2) <= 180 ? meanH / 2 : meanH < 360 ? (meanH + 360) / 2 : (meanH - 360) / 2;
  const double t = 1 - 0.17 * std::cos(radians(meanH - 30)) + 0.24 * std::cos(radians(2 * meanH)) +
                   0.32 * std::cos(radians(3 * meanH + 6)) - 0.20 * std::cos(radians(4 * meanH - 63));
  const double sL = 1 + 0.015 * (meanL - 50) * (meanL - 50) / std::sqrt(20 + (meanL - 50) * (meanL - 50));
  const double sC = 1 + 0.045 * meanC, sH = 1 + 0.015 * meanC * t;
  const double rotation = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
  const double rT = -std::sin(radians(2 * rotation)) * 2 * std::sqrt(std::pow(meanC, 7) / (std::pow(meanC, 7) + std::pow(25.0, 7)));
  return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

// The least difference between two colours as seen, in greyscale, and with deuteranopia or protanopia.
double leastDifference(const Rgb& one, const Rgb& two) {
  double least = ciede2000(labOf(one), labOf(two));
  least = std::min(least, ciede2000(labOf(greyscale(one)), labOf(greyscale(two))));
  for (const Matrix* m : {&deuteranopia, &protanopia}) least = std::min(least, ciede2000(labOf(simulated(one, *m)), labOf(simulated(two, *m))));
  return least;
}

// Colours this far apart by CIEDE2000 are told apart at a glance.
constexpr double apart = 10;

// A line as the SVG draws it: its colour, its dashes ("" for a solid line), and whether it is thin,
// 1.5 points wide or less, against the 3 of a walk's edges and the 2 of each line of a double line.
// The legend draws a thin walk's line 1 point wide, as a cell's border takes whole points.
struct Line {
  std::string stroke, dashes;
  bool thin = false;
  bool operator==(const Line& other) const { return stroke == other.stroke && dashes == other.dashes && thin == other.thin; }
};

struct SvgNumber {
  int number = 0;
  double size = 0;
  std::string fill;
  Line line;  // of its edge
};

struct SvgPicture {
  double width = 0, height = 0;   // of the view box, in points
  std::vector<SvgNumber> numbers;
  std::vector<Line> walkLines;    // the legend's, in the order of the walks
  std::string text;               // every text of the picture, one after the other
};

Line lineOf(const std::string& element) {
  static const std::regex stroke(" stroke=\"(#[0-9a-fA-F]{6})\""), dashes(" stroke-dasharray=\"([^\"]*)\""),
      width(" stroke-width=\"([0-9.]+)\"");
  std::smatch found;
  Line line;
  if (std::regex_search(element, found, stroke)) line.stroke = found[1];
  if (std::regex_search(element, found, dashes)) line.dashes = found[1];
  // SVG's stroke-width is 1 unless it is given.
  line.thin = !std::regex_search(element, found, width) || std::stod(found[1]) <= 1.5;
  return line;
}

// Each edge's number, its size and colour, and its edge's line.
std::vector<SvgNumber> numbersIn(const std::string& svg) {
  static const std::regex edge("<g id=\"edge[0-9]+\" class=\"edge\">([\\s\\S]*?)</g>");
  static const std::regex path("<path fill=\"none\" stroke=\"#[^>]*>");
  static const std::regex number("<text[^>]* font-size=\"([0-9.]+)\" fill=\"(#[0-9a-fA-F]{6})\">([0-9]+)</text>");
  std::vector<SvgNumber> numbers;
  for (std::sregex_iterator match(svg.begin(), svg.end(), edge), end; match != end; ++match) {
    const std::string body = (*match)[1];
    std::smatch part;
    if (!std::regex_search(body, part, number)) continue;
    SvgNumber shown{std::stoi(part[3]), std::stod(part[1]), part[2], {}};
    if (std::regex_search(body, part, path)) shown.line = lineOf(part[0]);
    numbers.push_back(shown);
  }
  return numbers;
}

SvgPicture readPicture(const std::string& svg) {
  SvgPicture read;
  std::smatch found;
  if (std::regex_search(svg, found, std::regex("viewBox=\"[-0-9.]+ [-0-9.]+ ([0-9.]+) ([0-9.]+)\""))) {
    read.width = std::stod(found[1]);
    read.height = std::stod(found[2]);
  }
  read.numbers = numbersIn(svg);
  // Outside the edges and the vertices, the only lines are the legend's.
  const std::string outside = std::regex_replace(svg, std::regex("<g id=\"(node|edge)[0-9]+\"[\\s\\S]*?</g>"), "");
  const std::regex legendLine("<polyline fill=\"none\"[^>]*>"), text("<text[^>]*>([^<]*)</text>");
  const std::sregex_iterator end;
  for (std::sregex_iterator match(outside.begin(), outside.end(), legendLine); match != end; ++match) {
    read.walkLines.push_back(lineOf((*match)[0]));
  }
  for (std::sregex_iterator match(svg.begin(), svg.end(), text); match != end; ++match) read.text += (*match)[1].str() + " ";
  return read;
}

// The px per point of a picture fitted to a screen of 1280x720.
double fitScale(const SvgPicture& picture) { return std::min(1280 / picture.width, 720 / picture.height); }

struct Drawn {
  SvgPicture svg;
  Picture picture;
};

// The picture that eulerdraw -T svg draws of the graph file, named without its directory, as a
// teacher would name it.
Drawn drawn(const std::string& path) {
  const testsupport::ScratchDirectory directory;
  const std::string name = path.substr(path.rfind('/') + 1);
  directory.write(name, testsupport::readWholeFile(path));
  const drawrun::Run run = drawrun::run(directory, {"-T", "svg", name});
  EXPECT_EQ(run.status, 0) << run.errors;
  SearchTrace trace;
  EXPECT_TRUE(traceGraphFile(path, trace)) << path;
  return {readPicture(run.output), makePicture(trace, path)};
}

std::string classroom(const std::string& name) { return std::string(TEST_DATA_DIR) + "/classroom/" + name + ".txt"; }

// The classroom graphs of up to projectedAtMost edges, shown whole on a projector; ten_walks.txt,
// a chain of triangles, is laid out tall, and turned.
const std::vector<std::string> projected = {
    classroom("house_x"), classroom("k7"), classroom("cube"), classroom("petersen"), classroom("ten_walks"),
    std::string(TEST_DATA_DIR) + "/k5/k5.txt", std::string(TEST_DATA_DIR) + "/forty/forty.txt",
    std::string(EXAMPLES_DIR) + "/koenigsberg.txt", std::string(EXAMPLES_DIR) + "/stitches.txt"};

TEST(DrawLegibility, TheColourDifferenceIsCiede2000) {
  // Pairs from Sharma, Wu and Dalal's table of test data, with their differences.
  struct Row {
    Lab one, two;
    double difference;
  };
  const Row rows[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                      {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
                      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
                      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373}};
  for (const Row& row : rows) EXPECT_NEAR(ciede2000(row.one, row.two), row.difference, 1e-4);
}

// Every number 4.5:1 or more against its white ground, and 14 px or more when the picture of a
// graph of up to projectedAtMost edges is fitted to 1280x720; a larger graph's legend says how
// large its numbers are at full size.
TEST(DrawLegibility, EveryNumberIsDarkAndLargeEnoughForAProjector) {
  REQUIRE_GRAPHVIZ();
  for (const std::string& path : projected) {
    SCOPED_TRACE(path);
    const Drawn graph = drawn(path);
    ASSERT_EQ(graph.svg.numbers.size(), graph.picture.edges.size() - graph.picture.unusedEdges);
    for (const SvgNumber& number : graph.svg.numbers) {
      SCOPED_TRACE(number.number);
      EXPECT_GE(contrastAgainstWhite(fromHex(number.fill)), 4.5) << number.fill;
      EXPECT_GE(number.size * fitScale(graph.svg), 14);
    }
    // The headline and the notes wrap: no picture is a strip.
    EXPECT_LE(graph.svg.width, 2 * graph.svg.height);
  }
  const Drawn large = drawn(classroom("torus_5x15"));
  EXPECT_NE(large.svg.text.find("at full size (100%) the numbers are 17 px high"), std::string::npos);
  for (const SvgNumber& number : large.svg.numbers) EXPECT_NEAR(number.size * 96 / 72, 17, 0.5);
}

// The walks of ten_walks.txt and stitches.txt: each numbered edge drawn as its walk's line in
// the legend; two walks of one pattern and width apart in colour however they are seen; none like
// the near-black of an edge that the page highlights; the colours and patterns come round after
// walkColourCount walks, and the walk walkColourCount after another differs from it by its width:
// walk 10 of ten_walks.txt is thin where walk 1 is not.
TEST(DrawLegibility, WalksAlikeInColourDifferInPattern) {
  REQUIRE_GRAPHVIZ();
  for (const std::string& path : {classroom("ten_walks"), std::string(EXAMPLES_DIR) + "/stitches.txt"}) {
    SCOPED_TRACE(path);
    const Drawn graph = drawn(path);
    const std::vector<Line>& walks = graph.svg.walkLines;
    ASSERT_EQ(walks.size(), graph.picture.walks.size());
    for (const SvgNumber& number : graph.svg.numbers) {
      EXPECT_EQ(number.line, walks[graph.picture.edges[number.number - 1].walk]) << number.number;
    }
    std::vector<std::string> patterns;
    for (std::size_t one = 0; one < walks.size(); ++one) {
      if (std::find(patterns.begin(), patterns.end(), walks[one].dashes) == patterns.end()) patterns.push_back(walks[one].dashes);
      EXPECT_GE(leastDifference(fromHex(walks[one].stroke), fromHex("#1A1A1A")), apart) << walks[one].stroke;
      for (std::size_t two = one + 1; two < walks.size(); ++two) {
        SCOPED_TRACE("walks " + std::to_string(one + 1) + " and " + std::to_string(two + 1));
        if (two - one == walkColourCount) {
          EXPECT_EQ(walks[one].stroke, walks[two].stroke);
          EXPECT_EQ(walks[one].dashes, walks[two].dashes);
          EXPECT_NE(walks[one].thin, walks[two].thin);
        } else if (walks[one].dashes == walks[two].dashes && walks[one].thin == walks[two].thin) {
          EXPECT_GE(leastDifference(fromHex(walks[one].stroke), fromHex(walks[two].stroke)), apart);
        }
      }
      EXPECT_EQ(walks[one].thin, one >= walkColourCount) << "walk " << one + 1;
    }
    EXPECT_EQ(patterns.size(), std::min<std::size_t>(walks.size(), 3)) << "solid, dashed and dotted";
  }
}

// Any two of walkLookCount walks in a row differ by their pattern, by their width, or by colours
// apart however they are seen; after walkLookCount walks the looks come round. Walks 1 to 9 are
// drawn 3 points wide, 10 to 18 1.5, 19 to 27 3 again.
TEST(DrawLegibility, EveryTwoOfEighteenWalksDifferByPatternWidthOrColour) {
  ASSERT_EQ(walkLookCount, 18u);
  const std::size_t walks = 2 * walkLookCount + 3;
  for (std::size_t one = 0; one < walks; ++one) {
    const WalkLook first = walkLook(one);
    for (std::size_t two = one + 1; two < walks; ++two) {
      SCOPED_TRACE("walks " + std::to_string(one + 1) + " and " + std::to_string(two + 1));
      const WalkLook second = walkLook(two);
      const bool alike = std::string(first.pattern) == second.pattern && first.width == second.width;
      if ((two - one) % walkLookCount == 0) {
        EXPECT_TRUE(alike && std::string(first.line) == second.line && std::string(first.number) == second.number);
      } else if (alike) {
        EXPECT_GE(leastDifference(fromHex(first.line), fromHex(second.line)), apart);
      }
    }
  }
  const struct {
    std::size_t walk;
    double width;
  } widths[] = {{0, 3}, {8, 3}, {9, 1.5}, {17, 1.5}, {18, 3}, {26, 3}, {27, 1.5}};
  for (const auto& row : widths) EXPECT_EQ(walkLook(row.walk).width, row.width) << "walk " << row.walk + 1;
}

// A worksheet's blank page draws every edge as a plain black line: the walks' patterns, like their
// colours, would tell which edges a walk takes.
TEST(DrawLegibility, ABlankWorksheetPageTellsNoWalkByItsLines) {
  SearchTrace trace;
  ASSERT_TRUE(traceGraphFile(std::string(EXAMPLES_DIR) + "/stitches.txt", trace));
  const Picture picture = makePicture(trace, "stitches.txt");
  const GraphAttributes graph(picture, DotOptions());
  const graphvizcalls::Layout layout;
  const graphvizcalls::Placement blank{layout, std::vector<graphvizcalls::DrawnEdge>(picture.edges.size()), {}, "", true};
  const graphvizcalls::Candidate candidate{"neato", "", false};
  const graphvizcalls::Request request(graph, candidate, &blank);
  for (std::size_t edge = 0; edge < picture.edges.size(); ++edge) {
    Attributes attributes;
    request.edge(edge, attributes);
    std::map<std::string, std::string> last;  // a name set twice takes the later value
    for (std::size_t k = 0; k < attributes.size(); ++k) last[attributes[k].name] = std::string(attributes[k].value);
    EXPECT_EQ(last["color"], "black") << edge;
    EXPECT_TRUE(last.count("style") == 0 || last["style"] == "solid") << edge << ": " << last["style"];
    EXPECT_EQ(last["label"], "") << edge;
  }
}

}  // namespace
