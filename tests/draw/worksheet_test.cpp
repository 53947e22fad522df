// eulerdraw --worksheet: each graph blank on a page of its own, then its key, the same drawing
// numbered, on pages of one size; a graph too large for a page, or one that cannot be read, is
// refused, and -o is left as it was. The PDF is read back with poppler's pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "drawrun.h"
#include "graphviz.h"
#include "../testsupport.h"

namespace {

#define REQUIRE_GRAPHVIZ() \
  if (!canRender()) GTEST_SKIP() << "built without Graphviz"

struct Word {
  std::string text;
  double x = 0, y = 0;  // the top left corner, in points from the top left of the page
};
using Page = std::vector<Word>;

// Each page of the PDF `path` as pdftotext reads its words, in reading order.
std::vector<Page> pagesOf(const testsupport::ScratchDirectory& directory, const std::string& path) {
  const std::string command = "'" PDFTOTEXT_PROGRAM "' -bbox '" + directory.file(path) + "' '" + directory.file("words.html") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  const std::string html = testsupport::readWholeFile(directory.file("words.html"));
  static const std::regex item("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
  std::vector<Page> pages;
  for (std::sregex_iterator match(html.begin(), html.end(), item), end; match != end; ++match) {
    if ((*match)[3].length() == 0 && (*match)[1].length() == 0) {
      pages.emplace_back();
    } else if (!pages.empty()) {
      pages.back().push_back({(*match)[3], std::stod((*match)[1]), std::stod((*match)[2])});
    }
  }
  return pages;
}

// The sizes of the pages, as pdfinfo gives them: "595.28 x 841.89 pts (A4)".
std::vector<std::string> pageSizes(const testsupport::ScratchDirectory& directory, const std::string& path) {
  const std::string command =
      "'" PDFINFO_PROGRAM "' -f 1 -l 1000 '" + directory.file(path) + "' > '" + directory.file("info") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  const std::string info = testsupport::readWholeFile(directory.file("info"));
  static const std::regex size("Page +\\d+ size: +([^\\n]*[^ \\n]) *\\n");
  std::vector<std::string> sizes;
  for (std::sregex_iterator match(info.begin(), info.end(), size), end; match != end; ++match) sizes.push_back((*match)[1]);
  return sizes;
}

// The words of the line at the top of `page`, and those below it: the drawing's and the legend's.
std::string topLine(const Page& page) {
  std::string line;
  for (const Word& word : page) {
    if (word.y < 60) line += (line.empty() ? "" : " ") + word.text;
  }
  return line;
}

// The words that the drawing shows: below the top line, above the legend, which begins with the
// word "Euler" ("Euler circuit of", "No Euler circuit in"), sorted.
std::vector<Word> drawingWords(const Page& page) {
  double legend = 1e9;
  for (const Word& word : page) {
    if (word.y >= 60 && word.text == "Euler") legend = std::min(legend, word.y);
  }
  std::vector<Word> words;
  for (const Word& word : page) {
    if (word.y >= 60 && word.y < legend - 3) words.push_back(word);
  }
  std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.text < b.text; });
  return words;
}

std::vector<std::string> textsOf(const std::vector<Word>& words) {
  std::vector<std::string> texts;
  for (const Word& word : words) texts.push_back(word.text);
  return texts;
}

// A cycle of `vertices` vertices, in the graph file's format.
std::string cycle(int vertices) {
  std::string text = std::to_string(vertices) + "\n";
  for (int v = 0; v < vertices; ++v) {
    text += "v" + std::to_string(v) + " : v" + std::to_string((v + 1) % vertices) + " v" +
            std::to_string((v + vertices - 1) % vertices) + "\n";
  }
  return text;
}

struct SheetGraphRow {
  const char* file;
  std::vector<std::string> names;  // of the vertices, sorted
  int numbered;                    // edges that the key numbers
};

// Blank pages show the names alone, at the places where the key shows them with every number of
// the circuit; the pages come in the order of the files, blank ones first, all of the paper's size.
TEST(Worksheet, BlankPagesThenKeysOfTheSameDrawingsOnPagesOfOneSize) {
  REQUIRE_GRAPHVIZ();
  const std::vector<SheetGraphRow> graphs = {
      {"triangle.txt", {"A", "B", "C"}, 3},
      {"koenigsberg.txt", {"East", "Kneiphof", "North", "South"}, 4},  // a walk that did not close
      {"stitches.txt", {"a", "b", "c", "d", "e", "f", "g", "h", "i"}, 12},
      {"two_triangles.txt", {"a", "b", "c", "d", "e", "f"}, 3},  // not connected
  };
  const testsupport::ScratchDirectory directory;
  for (const SheetGraphRow& graph : graphs) {
    directory.write(graph.file, testsupport::readWholeFile(std::string(EXAMPLES_DIR) + "/" + graph.file));
  }
  const struct {
    const char* paper;
    const char* size;
  } papers[] = {{"", "595.28 x 841.89 pts (A4)"}, {"--paper=letter", "612 x 792 pts (letter)"}};
  for (const auto& paper : papers) {
    SCOPED_TRACE(paper.size);
    std::vector<std::string> arguments = {"--worksheet", "-o", "sheet.pdf"};
    if (*paper.paper != '\0') arguments.push_back(paper.paper);
    for (const SheetGraphRow& graph : graphs) arguments.push_back(graph.file);
    const drawrun::Run run = drawrun::run(directory, arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(pageSizes(directory, "sheet.pdf"), std::vector<std::string>(2 * graphs.size(), paper.size));
    const std::vector<Page> pages = pagesOf(directory, "sheet.pdf");
    ASSERT_EQ(pages.size(), 2 * graphs.size());
    for (std::size_t k = 0; k < graphs.size(); ++k) {
      const SheetGraphRow& graph = graphs[k];
      SCOPED_TRACE(graph.file);
      const Page& blank = pages[k];
      const Page& key = pages[graphs.size() + k];
      EXPECT_EQ(topLine(blank), "Find an Euler circuit of " + std::string(graph.file) + ", or say why there is none.");
      EXPECT_EQ(topLine(key), "Answer: " + std::string(graph.file));
      const std::vector<Word> blankWords = drawingWords(blank), keyWords = drawingWords(key);
      EXPECT_EQ(textsOf(blankWords), graph.names) << "the names and nothing else";
      std::vector<std::string> expected = graph.names;
      for (int number = 1; number <= graph.numbered; ++number) expected.push_back(std::to_string(number));
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(textsOf(keyWords), expected) << "the names and every number once";
      for (const Word& name : blankWords) {
        const auto same = std::find_if(keyWords.begin(), keyWords.end(), [&](const Word& w) { return w.text == name.text; });
        ASSERT_NE(same, keyWords.end());
        EXPECT_NEAR(same->x, name.x, 0.5) << name.text;
        EXPECT_NEAR(same->y, name.y, 0.5) << name.text;
      }
    }
  }
}

TEST(Worksheet, RefusalsLeaveTheOutputAsItWas) {
  REQUIRE_GRAPHVIZ();
  const testsupport::ScratchDirectory directory;
  directory.write("triangle.txt", testsupport::readWholeFile(EXAMPLES_DIR "/triangle.txt"));
  directory.write("ring.txt", cycle(120));
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string errors;
  } rows[] = {
      {{"--worksheet", "-o", "sheet.pdf", "triangle.txt", "ring.txt"}, 1,
       "eulerdraw: cannot make the worksheet: ring.txt is too large for a page of A4: drawn to fit, its numbers "
       "would be 1.0 points high, and 8 is the least that prints readably; draw it alone with -T pdf\n"},
      {{"--worksheet", "--paper", "letter", "-o", "sheet.pdf", "ring.txt"}, 1,
       "eulerdraw: cannot make the worksheet: ring.txt is too large for a page of US letter: drawn to fit, its numbers "
       "would be 1.0 points high, and 8 is the least that prints readably; draw it alone with -T pdf\n"},
      {{"--worksheet", "-o", "sheet.pdf", "triangle.txt", "missing.txt"}, 1,
       "eulerdraw: cannot open missing.txt: No such file or directory\n"},
      {{"--worksheet", "-o", "sheet.pdf", "triangle.txt", "/proc/self/mem"}, 2,
       "eulerdraw: cannot read /proc/self/mem: Input/output error\n"},
      {{"--worksheet", "triangle.txt"}, 2, "eulerdraw: --worksheet writes a PDF to the file that -o names\n"},
      {{"--worksheet", "--paper", "a5", "-o", "sheet.pdf", "triangle.txt"}, 2,
       "eulerdraw: --paper takes a4 or letter, not 'a5'\n"},
      {{"--worksheet", "-T", "svg", "-o", "sheet.pdf", "triangle.txt"}, 2,
       "eulerdraw: --worksheet writes a PDF: leave out -T, or give -T pdf\n"},
      {{"--worksheet", "-p", "triangle.pos", "-o", "sheet.pdf", "triangle.txt"}, 2,
       "eulerdraw: -p and --save-positions are for one picture, not --worksheet\n"},
      {{"--worksheet", "-o", "./ring.txt", "triangle.txt", "ring.txt"}, 2,
       "eulerdraw: -o ./ring.txt is the graph file ring.txt itself; the picture would replace it, so nothing is "
       "written\n"},
      {{"--paper", "letter", "-o", "sheet.pdf", "triangle.txt"}, 2,
       "eulerdraw: --paper sets the size of a worksheet's pages; use it with --worksheet\n"},
  };
  for (const auto& row : rows) {
    std::string arguments;
    for (const std::string& argument : row.arguments) arguments += argument + " ";
    SCOPED_TRACE(arguments);
    directory.write("sheet.pdf", "the sheet of last week");
    const drawrun::Run run = drawrun::run(directory, row.arguments);
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.errors, row.errors);
    EXPECT_EQ(testsupport::readWholeFile(directory.file("sheet.pdf")), "the sheet of last week");
    EXPECT_EQ(testsupport::readWholeFile(directory.file("ring.txt")), cycle(120));
  }
}

}  // namespace
