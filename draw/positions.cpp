#include "positions.h"

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "characters.h"
#include "escaping.h"
#include "nametable.h"
#include "platform.h"
#include "tokenizer.h"

namespace {

// Names are hashed under the process's secret key, as the solver hashes them: the graph file
// chooses the names, and could otherwise choose names that all fall into one bucket.
struct NameHash {
  std::size_t operator()(std::string_view name) const {
    return static_cast<std::size_t>(hashName(name, HashKey::ofThisProcess()));
  }
};

std::string_view skipBlanks(std::string_view text) {
  std::size_t k = 0;
  while (k < text.size() && isWhiteSpace(static_cast<unsigned char>(text[k]))) ++k;
  return text.substr(k);
}

// The next field of `text` up to a blank, taken off its front.
std::string_view takeField(std::string_view& text) {
  text = skipBlanks(text);
  std::size_t end = 0;
  while (end < text.size() && !isWhiteSpace(static_cast<unsigned char>(text[end]))) ++end;
  const std::string_view field = text.substr(0, end);
  text.remove_prefix(end);
  return field;
}

// A decimal number as people write one: an optional sign, digits with an optional decimal point,
// an optional exponent. Not nan, inf or the hexadecimal numbers that strtod also reads.
bool isDecimal(std::string_view field) {
  std::size_t k = 0;
  if (k < field.size() && (field[k] == '+' || field[k] == '-')) ++k;
  std::size_t digits = 0;
  while (k < field.size() && isDigit(field[k])) ++k, ++digits;
  if (k < field.size() && field[k] == '.') {
    ++k;
    while (k < field.size() && isDigit(field[k])) ++k, ++digits;
  }
  if (digits == 0) return false;
  if (k < field.size() && (field[k] == 'e' || field[k] == 'E')) {
    ++k;
    if (k < field.size() && (field[k] == '+' || field[k] == '-')) ++k;
    std::size_t exponentDigits = 0;
    while (k < field.size() && isDigit(field[k])) ++k, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return k == field.size();
}

// A field shown in a message: as a label shows it, and cut short when it is long.
std::string shownField(std::string_view field) { return "'" + escaping::shownName(field) + "'"; }

class PositionReader {
 public:
  PositionReader(const std::string& fileName, std::size_t maxLines, Picture& picture)
      : fileName(fileName), maxLines(maxLines), picture(picture), placedOn(picture.nodes.size(), 0),
        names(picture.nodes.size() * 2) {
    for (std::size_t node = 0; node < picture.nodes.size(); ++node) names.emplace(picture.nodes[node].name, node);
  }

  bool read(std::string_view text, std::string& error) {
    std::size_t lineNumber = 0;
    while (!text.empty()) {
      if (++lineNumber > maxLines) {
        return fail(lineNumber, "more lines than the " + std::to_string(maxLines) + " that the " +
                                    std::to_string(picture.nodes.size()) + " vertices of the graph need",
                    error);
      }
      const std::size_t lineFeed = text.find('\n');
      std::string_view line = text.substr(0, lineFeed);
      text.remove_prefix(lineFeed == std::string_view::npos ? text.size() : lineFeed + 1);
      if (!readLine(line, lineNumber, error)) return false;
    }
    if (pins.empty()) {
      error = fileName + ": no position in it; a line is NAME X Y";
      return false;
    }
    if (!pinsApart(error)) return false;
    for (const Pin& pin : pins) {
      Picture::Node& node = picture.nodes[pin.node];
      node.pinned = true;
      node.x = pin.x;
      node.y = pin.y;
    }
    return true;
  }

 private:
  struct Pin {
    std::size_t node;
    double x, y;
  };

  // Whether no two pins lie closer than a vertex is wide. The drawing is cut into squares a vertex
  // wide: a pin can be that close only to the pins of its own square and the eight around it, and
  // a square holds at most four pins that keep apart, so each pin is held against a few others.
  bool pinsApart(std::string& error) const {
    constexpr auto squaresAcross = static_cast<std::size_t>(2 * positionLimit / vertexSize) + 1;
    const auto square = [](double coordinate) {
      return std::min(static_cast<std::size_t>((coordinate + positionLimit) / vertexSize), squaresAcross - 1);
    };
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> firstIn(squaresAcross * squaresAcross, none), nextIn(pins.size(), none);
    for (std::size_t k = 0; k < pins.size(); ++k) {
      const Pin& pin = pins[k];
      const std::size_t column = square(pin.x), row = square(pin.y);
      for (std::size_t c = column > 0 ? column - 1 : 0; c <= std::min(column + 1, squaresAcross - 1); ++c) {
        for (std::size_t r = row > 0 ? row - 1 : 0; r <= std::min(row + 1, squaresAcross - 1); ++r) {
          for (std::size_t other = firstIn[c * squaresAcross + r]; other != none; other = nextIn[other]) {
            const double distance = std::hypot(pin.x - pins[other].x, pin.y - pins[other].y);
            if (distance >= vertexSize) continue;
            std::ostringstream what;
            what << escaping::shownName(picture.nodes[pin.node].name) << " is " << distance << " inches from "
                 << escaping::shownName(picture.nodes[pins[other].node].name) << ", placed on line "
                 << placedOn[pins[other].node] << "; a vertex is " << vertexSize
                 << " inches across, and no two are placed closer than that";
            return fail(placedOn[pin.node], what.str(), error);
          }
        }
      }
      nextIn[k] = firstIn[column * squaresAcross + row];
      firstIn[column * squaresAcross + row] = k;
    }
    return true;
  }

  bool fail(std::size_t lineNumber, const std::string& what, std::string& error) const {
    error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
    return false;
  }

  bool readNumber(std::string_view field, const char* axis, std::size_t lineNumber, double& value, std::string& error) {
    if (!isDecimal(field)) {
      return fail(lineNumber, std::string(axis) + " " + shownField(field) + " is not a decimal number", error);
    }
    number.assign(field.data(), field.size());
    value = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(value) || std::fabs(value) > positionLimit) {
      std::ostringstream what;
      what << axis << " " << shownField(field) << " is beyond the " << positionLimit
           << " inches from 0 that a drawing can use";
      return fail(lineNumber, what.str(), error);
    }
    return true;
  }

  bool readLine(std::string_view line, std::size_t lineNumber, std::string& error) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view rest = skipBlanks(line);
    if (rest.empty() || rest[0] == '#') return true;
    if (rest.find('\0') != std::string_view::npos) return fail(lineNumber, "a zero byte in the line", error);
    // The name is the first token, as the graph file's reader cuts it; it stands at the front of
    // the line as the line has it, but for the blanks of a quoted name, which are made spaces,
    // and a closing quotation mark supplied at the end of the line.
    LineTokenizer tokenizer(nameStore);
    tokenizer.take(rest.data(), rest.size());
    tokenizer.finish();
    const std::string_view name = nameStore[0];
    rest.remove_prefix(std::min(name.size(), rest.size()));
    const auto shown = [&] { return escaping::shownName(name); };
    if (!rest.empty() && !isWhiteSpace(static_cast<unsigned char>(rest[0]))) {
      return fail(lineNumber, "the name " + shown() + " runs on into " + shownField(takeField(rest)) +
                                  ", which the graph file's reader cuts apart; quotation marks keep a name whole, "
                                  "as in the graph file",
                  error);
    }
    const std::string_view x = takeField(rest), y = takeField(rest), extra = takeField(rest);
    if (x.empty()) return fail(lineNumber, "X and Y are missing after the name " + shown() + "; a line is NAME X Y", error);
    if (y.empty()) return fail(lineNumber, "Y is missing after " + shown() + " " + escaping::shownName(x) + "; a line is NAME X Y", error);
    if (!extra.empty()) {
      return fail(lineNumber, "a field too many, " + shownField(extra) + ", after NAME X Y; a line is NAME X Y", error);
    }
    Pin pin{};
    if (!readNumber(x, "X", lineNumber, pin.x, error) || !readNumber(y, "Y", lineNumber, pin.y, error)) return false;
    const auto found = names.find(name);
    if (found == names.end()) {
      return fail(lineNumber, "the graph has no vertex " + shown() + "; names are written as in the graph file, quotation marks included", error);
    }
    pin.node = found->second;
    if (placedOn[pin.node] != 0) {
      return fail(lineNumber, shown() + " is placed a second time; line " + std::to_string(placedOn[pin.node]) + " placed it first", error);
    }
    placedOn[pin.node] = lineNumber;
    pins.push_back(pin);
    return true;
  }

  const std::string& fileName;
  std::size_t maxLines;
  Picture& picture;
  std::vector<std::size_t> placedOn;  // by node, the line that placed it, or 0
  std::unordered_map<std::string_view, std::size_t, NameHash> names;  // the nodes by name
  std::vector<Pin> pins;
  TokenStore nameStore{1};
  std::string number;
};

}  // namespace

PositionsLimits positionsLimits(const Picture& picture) {
  PositionsLimits limits{1 << 20, 1000};
  for (const Picture::Node& node : picture.nodes) {
    limits.bytes += 2 * node.name.size() + 256;
    limits.lines += 8;
  }
  return limits;
}

PositionsFile::~PositionsFile() {
  if (descriptor >= 0) platform::closeFile(descriptor);
}

bool PositionsFile::open(const std::string& fileName, std::string& reason) {
  descriptor = platform::openForReading(fileName);
  if (descriptor >= 0) return true;
  reason = std::strerror(errno);
  return false;
}

bool PositionsFile::read(std::size_t maxBytes, std::string& text, bool& tooLong, std::string& reason) {
  std::string content;
  char block[1 << 16];
  const bool terminal = platform::inputSource(descriptor).terminal;
  long count = 0;
  while (content.size() <= maxBytes && (count = platform::readSome(descriptor, block, sizeof block, terminal)) > 0) {
    content.append(block, std::min(static_cast<std::size_t>(count), maxBytes + 1 - content.size()));
  }
  const int error = errno;
  platform::closeFile(descriptor);
  descriptor = -1;
  if (count < 0) {
    reason = std::strerror(error);
    return false;
  }
  tooLong = content.size() > maxBytes;
  text = std::move(content);
  return true;
}

bool pinPositions(const std::string& fileName, std::string_view text, std::size_t maxLines, Picture& picture,
                  std::string& error) {
  return PositionReader(fileName, maxLines, picture).read(text, error);
}

bool writePositions(const Picture& picture, std::string_view centres, std::ostream& out) {
  constexpr double pointsPerInch = 72;
  std::vector<double> coordinates;
  coordinates.reserve(2 * picture.nodes.size());
  const std::string text(centres);
  const char* next = text.c_str();
  for (char* end = nullptr;; next = end) {
    const double value = std::strtod(next, &end);
    if (end == next) break;
    coordinates.push_back(value);
  }
  if (coordinates.size() != 2 * picture.nodes.size()) return false;
  // From the middle of the drawing, so that the positions stay well within positionLimit.
  double left = 0, right = 0, bottom = 0, top = 0;
  for (std::size_t k = 0; k < coordinates.size(); k += 2) {
    left = k == 0 ? coordinates[k] : std::min(left, coordinates[k]);
    right = k == 0 ? coordinates[k] : std::max(right, coordinates[k]);
    bottom = k == 0 ? coordinates[k + 1] : std::min(bottom, coordinates[k + 1]);
    top = k == 0 ? coordinates[k + 1] : std::max(top, coordinates[k + 1]);
  }
  out << "# NAME X Y: where eulerdraw drew each vertex of " << escaping::shownName(picture.title)
      << ", in inches; eulerdraw -p reads it\n";
  char numbers[64];
  for (std::size_t node = 0; node < picture.nodes.size(); ++node) {
    const double x = (coordinates[2 * node] - (left + right) / 2) / pointsPerInch;
    const double y = (coordinates[2 * node + 1] - (bottom + top) / 2) / pointsPerInch;
    out << picture.nodes[node].name;
    out.write(numbers, std::snprintf(numbers, sizeof numbers, " %.4f %.4f\n", x, y));
  }
  return true;
}

bool keepsPins(const std::string& layout) { return layout == "neato" || layout == "fdp"; }
