#include "graphreader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>

#include "characters.h"
#include "input.h"

namespace {

constexpr std::size_t hugeToken = 1 << 20;      // bytes of tokens that make a line huge
constexpr std::size_t linesReadAhead = 4;       // lines read before the first of them is taken in
constexpr std::size_t longestSharedName = 256;  // the longest vertex name copied into "(v,"
constexpr std::string_view noName = "";          // the vertex of a line without tokens

// The colon after a line's vertex is no name.
bool isColon(std::string_view token) { return token.size() == 1 && token[0] == ':'; }

// Reads an optionally signed decimal number after any white space, whose line feeds it counts
// into `lineFeeds`. Leaves `value` as it was and returns false when there is none or it does not
// fit 32 bits. Meeting the end of the file ends the input, as for any other read.
bool readVertexCount(BufferedInput& in, std::int32_t& value, std::size_t& lineFeeds) {
  int c = in.peek();
  while (isWhiteSpace(c)) {
    if (c == '\n') ++lineFeeds;
    in.take(1);
    c = in.peek();
  }
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    in.take(1);
    c = in.peek();
  }
  if (!isDigit(c)) return false;
  std::int64_t magnitude = 0;
  bool fits = true;
  while (isDigit(c)) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > 2147483648LL) {
      fits = false;
      magnitude = 0;
    }
    in.take(1);
    c = in.peek();
  }
  if (!fits || (!negative && magnitude > 2147483647LL)) return false;
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

// Reads one line and hands its bytes, up to a zero byte, to `tokens`; returns the length of the
// line without its line end. A carriage return directly before the line feed belongs to the line
// end; one at the very end of the file stays in the line. The line itself is never held: once the
// tokens are full, the rest is only looked through for its line feed.
std::size_t readLine(BufferedInput& in, LineTokenizer& tokens) {
  std::size_t length = 0;
  bool zeroSeen = false;
  const auto hand = [&](const char* bytes, std::size_t count) {
    length += count;
    if (zeroSeen || tokens.full()) return;
    if (const void* zero = std::memchr(bytes, '\0', count)) {
      count = static_cast<std::size_t>(static_cast<const char*>(zero) - bytes);
      zeroSeen = true;
    }
    tokens.take(bytes, count);
  };
  bool carriageReturnHeld = false;  // at the end of the last block, before knowing what follows
  for (;;) {
    const std::string_view block = in.available();
    if (block.empty()) {
      if (carriageReturnHeld) hand("\r", 1);
      return length;
    }
    if (carriageReturnHeld) {
      carriageReturnHeld = false;
      if (block[0] == '\n') {
        in.take(1);
        return length;
      }
      hand("\r", 1);
    }
    const void* const lineFeed = std::memchr(block.data(), '\n', block.size());
    std::size_t count = lineFeed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - block.data())
                                            : block.size();
    in.take(lineFeed != nullptr ? count + 1 : count);
    if (count > 0 && block[count - 1] == '\r') {
      --count;
      carriageReturnHeld = lineFeed == nullptr;
    }
    hand(block.data(), count);
    if (lineFeed != nullptr) return length;
  }
}

}  // namespace

GraphReader::GraphReader(Narration& out, AdjacencyLists& adjacencyInfo, VertexList& vertices, TraceRecorder& recorder)
    : out(out), adjacencyInfo(adjacencyInfo), vertices(vertices), recorder(recorder), tokenIds(maximumTokensPerLine) {
  linesAhead.reserve(linesReadAhead);
  while (linesAhead.size() < linesReadAhead) linesAhead.emplace_back(maximumTokensPerLine);
}

void GraphReader::read(BufferedInput& graphFile, std::int32_t& vertexCount) {
  const Narration::Reading reading(out, graphFile);
  recorder.readingBegins();
  linesPassed = 0;
  const bool counted = readVertexCount(graphFile, vertexCount, linesPassed);
  out << lineBreak << "Reading the adjacency information of " << vertexCount << " vertices" << lineBreak;
  // A file names about as many vertices as its count says: room for them is made at once, but
  // never for more than its size could name, whatever the count says. Its lists hold at most a
  // name for every two of its bytes.
  if (counted && vertexCount > 0) {
    const std::size_t names = std::min<std::size_t>(static_cast<std::size_t>(vertexCount), graphFile.fileSize() / 4);
    adjacencyInfo.reserve(namesForVertices(names));
    vertices.reserve(names);
    adjacencyInfo.reserveListNames(graphFile.fileSize() / 2);
  }
  readLines(graphFile, counted ? vertexCount : 0);
}

void GraphReader::readLines(BufferedInput& graphFile, std::int32_t lineCount) {
  // Lines are read, and the places of their names in the name table asked for, a few lines
  // before they are taken in, so that the cache misses of their names overlap the work on the
  // lines before (docs/performance.md). A line of huge tokens is taken in before the next is
  // read, so that no two are held at once. A failure to read a line is told once the lines before it have been taken in,
  // as when lines are read one at a time. A graph file that is no regular file, such as a pipe,
  // may be written while it is read, by a writer that waits for the echo of a line before it
  // sends the next: its lines are taken in one at a time, each before the next is read.
  const auto ahead = static_cast<std::int32_t>(graphFile.fileSize() > 0 ? linesAhead.size() : 1);
  std::int32_t linesRead = 0;
  std::int32_t linesTaken = 0;
  std::exception_ptr failure;
  bool more = lineCount > 0;
  bool hugeWaiting = false;  // whether the last line read is huge and not yet taken in
  const auto readAhead = [&] {
    if (hugeWaiting && linesTaken < linesRead) return;
    while (more && linesRead - linesTaken < ahead) {
      more = linesRead < lineCount && !graphFile.atEnd();
      if (!more) return;
      LineTokens& line = linesAhead[static_cast<std::size_t>(linesRead) % linesAhead.size()];
      try {
        readLineTokens(graphFile, line);
      } catch (...) {
        failure = std::current_exception();
        more = false;
        return;
      }
      ++linesRead;
      hugeWaiting = line.names.holdsHuge(hugeToken);
      if (hugeWaiting) return;
    }
  };
  for (readAhead(); linesTaken < linesRead; readAhead()) {
    takeIn(linesAhead[static_cast<std::size_t>(linesTaken++) % linesAhead.size()]);
  }
  if (failure) std::rethrow_exception(failure);
}

// Empty lines are skipped; they hand no byte to the tokens. Each line read ends at a line feed,
// the last one perhaps at the end of the file.
void GraphReader::readLineTokens(BufferedInput& graphFile, LineTokens& tokens) {
  LineTokenizer tokenizer(tokens.names);
  std::size_t length = 0;
  do {
    length = readLine(graphFile, tokenizer);
    ++linesPassed;
  } while (length == 0 && !graphFile.atEnd());
  tokens.count = tokenizer.finish();
  if (!tokens.names.cutsInWords().empty()) recorder.wordsCut(tokens.names, tokens.count, linesPassed);
  adjacencyInfo.names().hashAll(tokens.names.tokens(), tokens.count, tokens.hashes.data());
}

// The names are forgotten before a file is read, and while it is read only the tokens, and the
// empty name of a line without tokens, are given ids, each new name the next. So a name that is not
// the colon enters Vertices exactly when it gets a new id.
void GraphReader::takeIn(LineTokens& line) {
  VertexId newId = static_cast<VertexId>(adjacencyInfo.names().size());
  const TokenStore& tokens = line.names;
  const unsigned tokenCount = line.count;
  adjacencyInfo.internAll(tokens.tokens(), tokenCount, line.hashes.data(), tokenIds.data());
  for (unsigned k = 0; k < tokenCount; ++k) {
    if (tokenIds[k] != newId) continue;
    ++newId;
    if (!isColon(tokens[k])) vertices.push_back(tokenIds[k]);
  }

  const std::string_view thisVertex = tokenCount > 0 ? tokens[0] : noName;
  const VertexId thisId = tokenCount > 0 ? tokenIds[0] : adjacencyInfo.lookup(thisVertex);
  adjacencyInfo.addEntry(thisId);
  if (adjacencyInfo.degree(thisId) > 0) {
    out << "Redefinition of the adjacent vertices of vertex " << thisVertex << lineBreak;
  }
  out << lineBreak;
  out.putLine("Edges incident on vertex ", thisVertex);
  // The ids of the neighbours are gathered over the ids of the tokens: the k-th neighbour's id
  // goes to a place at most k, whose token has been read already.
  std::size_t neighborCount = 0;
  // "(v," is the same on every line of the list: it is put together once, unless the name is so
  // long that a copy of it would cost more than it saves.
  const bool sharedStart = thisVertex.size() <= longestSharedName;
  if (sharedStart) {
    edgeStart.clear();
    edgeStart.push_back('(');
    edgeStart.append(thisVertex.data(), thisVertex.size());
    edgeStart.push_back(',');
  }
  const std::string_view start(edgeStart.data(), edgeStart.size());
  for (unsigned k = 1; k < tokenCount; ++k) {
    if (isColon(tokens[k])) continue;
    tokenIds[neighborCount++] = tokenIds[k];
    if (sharedStart) {
      out.putLine(start, tokens[k], ')');
    } else {
      out.putLine('(', thisVertex, ',', tokens[k], ')');
    }
  }
  adjacencyInfo.assign(thisId, tokenIds.data(), neighborCount);
  recorder.lineRead(thisVertex, thisId, out.lineCount());
  // The graph holds its own copies of the names: a huge token is not held on to.
  line.names.releaseHuge(hugeToken);
}

